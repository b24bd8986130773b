#pragma once

#include "core/QsoRecord.h"
#include "data/log/LogRowUpdater.h"

#include <optional>

class LogTableWriter;
class SqlExecutor;

// Rewrites many rows of one log by the write path's rules inside the caller's
// transaction: each changed row gets its derived columns and has its texts
// checked as every write does (LogTableWriter::Prepare), then only the
// columns that changed are written, FlushEvery rows at a time by one
// statement per set of changed columns. Nobody hears of single rows: Done
// tells the writer's events once, after the caller committed. One bulk update
// at a time per connection, living for one run.
class LogBulkUpdate {
public:
    // The writer's table must be a log of the log list; throws DatabaseError otherwise.
    LogBulkUpdate(const SqlExecutor& logs, LogTableWriter& writer);

    int FlushEvery = 2000;

    // The stored row; empty when it is no longer in the log.
    std::optional<QsoRecord> Read(qint64 key) const;
    // What the write path does to a changed row before it is stored; throws
    // DatabaseError for a row it refuses, which the caller then leaves as it was.
    void Prepare(QsoRecord& after) const;
    // Stages the prepared row's columns that differ from before (the row as
    // read); every FlushEvery rows they are written. Throws DatabaseError.
    void Stage(const QsoRecord& before, const QsoRecord& after);
    // Writes the staged rows; call it before the commit.
    void Flush();
    // After the commit: the writer's events hear of the run once, when it
    // staged any row.
    void Done();

private:
    LogTableWriter& writer_;
    LogRowUpdater updater_;
    int staged_ = 0;
    bool any_ = false;
};
