#pragma once

#include "core/QsoRecord.h"
#include "data/sql/SqlStatement.h"

#include <QString>
#include <memory>
#include <optional>
#include <span>

class LogTableEvents;
class SqlExecutor;

// The one way a QSO row reaches a log table. Every write derives the columns
// the row carries for the others (QsoDerivedColumns), refuses texts longer
// than their column, and binds every value (Yes/No as -1/0, dates as ISO
// text, empty texts as null). Statements are prepared once per writer and
// reused, so a caller that opens an SqlTransaction can stream rows through
// Insert at bulk speed. Errors throw DatabaseError and leave the table as it was.
// A writer must not outlive the connection of its executor.
class LogTableWriter {
public:
    // The table must be a log of the log list (LogTableName), or the template
    // "Log" the ADIF import fills. events may be null.
    LogTableWriter(const SqlExecutor& logs, const QString& table, LogTableEvents* events = nullptr);
    ~LogTableWriter();
    LogTableWriter(LogTableWriter&&) noexcept;
    LogTableWriter& operator=(LogTableWriter&&) noexcept;

    // Appends the row and sets its new UnUsedIndex, which it returns; a key the
    // row already had (a copy from another log) is not reused.
    qint64 Insert(QsoRecord& qso);
    // Appends the rows in one transaction (or the caller's): all of them or
    // none; the events hear of each row once all are stored.
    void InsertMany(std::span<QsoRecord> rows);
    // Rewrites the row with the record's UnUsedIndex; throws when there is
    // none. With events the stored row is read first, for them.
    void Update(QsoRecord& qso);
    std::optional<QsoRecord> Read(qint64 key) const;
    // Deletes the row; throws when there is none.
    void Delete(qint64 key);

    qint64 RecordCount() const;
    QString Table() const { return table_; }

    // What every write does to a row before storing it: derives its columns
    // and refuses (DatabaseError) a text longer than its column. For bulk
    // runs that store rows by LogBulkUpdate.
    void Prepare(QsoRecord& qso) const;
    // Tells the events once that a bulk run rewrote many rows (LogBulkUpdate).
    void AnnounceBulkUpdate();

private:
    void BindValues(SqlStatement& statement, const QsoRecord& qso) const;
    SqlStatement& Statement(std::unique_ptr<SqlStatement>& slot,
                            QString (*sql)(const QString& quotedTable)) const;

    const SqlExecutor* logs_;
    QString table_;
    QString quotedTable_;
    LogTableEvents* events_;
    mutable std::unique_ptr<SqlStatement> insert_;
    mutable std::unique_ptr<SqlStatement> update_;
    mutable std::unique_ptr<SqlStatement> select_;
    mutable std::unique_ptr<SqlStatement> delete_;
};
