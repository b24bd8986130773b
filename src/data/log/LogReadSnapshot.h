#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogKeyReader.h"

#include <QString>

#include <memory>
#include <vector>

class SqlExecutor;

// Several readers of a log that all see it as it was at one moment, so that
// a walk over it can be split over threads: the keys of the walk in date
// order and one LogKeyReader per thread. The log is closed to writers only
// while they start; a contact saved later is in none of them, never in some.
class LogReadSnapshot {
public:
    // Null when the log cannot be read so: a log not kept in a file with a
    // write-ahead log, an open transaction on logs (whose changes other
    // connections do not see) or a log another writer holds; the caller then
    // walks the log on logs itself.
    static std::unique_ptr<LogReadSnapshot> Open(const SqlExecutor& logs, const QString& tableName,
                                                 const LogCondition& condition, int readers);
    ~LogReadSnapshot();
    LogReadSnapshot(const LogReadSnapshot&) = delete;
    LogReadSnapshot& operator=(const LogReadSnapshot&) = delete;

    // The keys of the contacts that meet the condition, in date order.
    const std::vector<qint64>& Keys() const { return keys_; }
    int ReaderCount() const { return int(readers_.size()); }
    LogKeyReader& Reader(int index) { return *readers_.at(index); }

private:
    LogReadSnapshot() = default;

    std::vector<qint64> keys_;
    std::vector<std::unique_ptr<LogKeyReader>> readers_;
};
