#pragma once

#include "data/log/QsoRowView.h"
#include "data/sql/SqliteConnection.h"

#include <QString>

#include <memory>
#include <span>

class SqlStatement;

// A read connection of its own to the log file that reads stored rows by
// key, all as the log was when it started. Used by one thread at a time.
class LogKeyReader {
public:
    // Opens the file and starts the read. quotedTable must be a checked log
    // table. Throws DatabaseError.
    LogKeyReader(const QString& path, const QString& quotedTable);
    ~LogKeyReader();
    LogKeyReader(const LogKeyReader&) = delete;
    LogKeyReader& operator=(const LogKeyReader&) = delete;

    // Reads the contacts with these keys from now on, in their order; keys
    // the log does not hold are left out. The keys must outlive the reading.
    void Start(std::span<const qint64> keys);
    // The next of them as the engine holds it, valid until the next call;
    // null after the last. Throws DatabaseError.
    const QsoRowView* Next();

private:
    SqliteConnection connection_;
    std::unique_ptr<SqlStatement> statement_;
    std::unique_ptr<QsoRowView> row_;
    std::span<const qint64> keys_;
    std::size_t expected_ = 0; // the keys before it have been read or left out
    QString keyList_;          // the keys as a JSON array, bound to the statement
};
