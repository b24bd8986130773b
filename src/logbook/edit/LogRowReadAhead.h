#pragma once

#include "core/QsoRecord.h"

#include <QFuture>
#include <QThreadPool>
#include <exception>
#include <vector>

class LogRowBatches;
class ProgressSink;

// Hands out a log's rows batch by batch while the batch after the one handed
// out is read on a thread of its own, so a run spends its own thread on
// changing and writing rows. Where the rows can only be read on the writing
// connection (LogRowBatches::OwnConnection is false) they are read on the
// caller's thread, as they are handed out.
class LogRowReadAhead {
public:
    // progress lets the window repaint and take Esc while a batch is awaited.
    LogRowReadAhead(LogRowBatches& batches, int size, ProgressSink& progress);
    // Waits for a read still under way.
    ~LogRowReadAhead();
    LogRowReadAhead(const LogRowReadAhead&) = delete;
    LogRowReadAhead& operator=(const LogRowReadAhead&) = delete;

    // The next batch into rows (their memory is reused for the batch read
    // after it); false when no rows are left. Throws DatabaseError.
    bool Next(std::vector<QsoRecord>& rows);

private:
    void StartReading();
    void Wait();

    LogRowBatches& batches_;
    const int size_;
    ProgressSink& progress_;
    QThreadPool thread_;
    QFuture<void> reading_;
    bool started_ = false;
    bool running_ = false;
    std::vector<QsoRecord> ahead_;
    bool aheadRead_ = false;
    std::exception_ptr failure_;
};
