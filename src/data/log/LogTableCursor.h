#pragma once

#include "core/QsoRecord.h"
#include "data/log/LogCondition.h"
#include "data/log/QsoRowView.h"

#include <QString>

#include <memory>

class SqlExecutor;
class SqlStatement;
class WalkMemoryMap;

// Every contact of a log, one at a time in date order, for the walks over a
// whole log such as an export: only the row at hand is in memory, however
// long the log. Must not outlive the connection of its executor.
class LogTableCursor {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise.
    // With a condition, only the contacts that meet it.
    LogTableCursor(const SqlExecutor& logs, const QString& tableName, const LogCondition& condition = {});
    ~LogTableCursor();
    LogTableCursor(const LogTableCursor&) = delete;
    LogTableCursor& operator=(const LogTableCursor&) = delete;

    // SELECT of columns from the table in the walk's order: date, time, key.
    static QString SelectSql(const QString& columns, const QString& quotedTable,
                             const LogCondition& condition);

    // Rows of the walk when it started.
    qint64 Count() const { return count_; }
    // The next contact; false after the last one. Throws DatabaseError.
    bool Next(QsoRecord& qso);
    // The next contact as the engine holds it, valid until the next call;
    // null after the last one. Throws DatabaseError.
    const QsoRowView* NextRow();

private:
    std::unique_ptr<WalkMemoryMap> memoryMap_;
    qint64 count_ = 0;
    std::unique_ptr<SqlStatement> statement_;
    std::unique_ptr<QsoRowView> row_;
};
