#pragma once

#include "logbook/formats/adif/AdifWriter.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class LogReadSnapshot;

// The UTF-8 records of the contacts of a snapshot, formatted on one thread
// per reader of the snapshot a part at a time and handed back in the order
// of the snapshot's keys. Threads keep only a few parts ahead of the one
// taken last, so memory stays small however long the log.
class AdifRecordParts {
public:
    struct Part {
        QByteArray Records;
        int Contacts = 0; // records in it
    };

    // The snapshot must outlive the parts.
    AdifRecordParts(LogReadSnapshot& snapshot, const AdifRecordStyle& style, int partRows);
    // Stops the threads and waits for them.
    ~AdifRecordParts();
    AdifRecordParts(const AdifRecordParts&) = delete;
    AdifRecordParts& operator=(const AdifRecordParts&) = delete;

    int Count() const { return count_; }
    // The next part in order into *part, waiting at most waitMs for it; false
    // when it is not ready yet. Throws DatabaseError when a thread failed.
    bool TakeNext(int waitMs, Part* part);

private:
    void Work(int reader, const AdifRecordStyle& style);
    // Part `index` formatted; incomplete once the parts stop.
    Part Format(int index, int reader, AdifWriter& writer, QByteArray& buffer);
    void Fail(const QString& message);

    LogReadSnapshot& snapshot_;
    const int partRows_;
    const int count_;
    const int ahead_; // parts formatted beyond the one taken last

    std::mutex mutex_;
    std::condition_variable changed_;
    int next_ = 0;  // the next part to format
    int taken_ = 0; // parts handed back
    std::vector<std::optional<Part>> ready_;
    QString error_;
    bool stop_ = false;
    std::atomic<bool> stopping_{false}; // stop_ for the loops over rows, read without the lock
    std::vector<std::jthread> threads_;
};
