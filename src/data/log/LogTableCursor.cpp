/*
 * Walks one log table in date order with a single prepared statement. The constructor checks the
 * name, sets up the connection's memory map, counts the matching rows, then prepares and binds the
 * walk. Next and NextRow step that same statement, so calls to either move the one walk forward.
 */
#include "data/log/LogTableCursor.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlParam.h"
#include "data/sql/SqlStatement.h"
#include "data/sql/WalkMemoryMap.h"

namespace {

// An empty condition adds no WHERE, so count and walk then cover the whole table.
QString WhereSql(const LogCondition& condition) {
    return condition.IsEmpty() ? QString() : QStringLiteral(" WHERE (") + condition.Sql + QLatin1Char(')');
}

} // namespace

QString LogTableCursor::SelectSql(const QString& columns, const QString& quotedTable,
                                  const LogCondition& condition) {
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
        .arg(columns, quotedTable, WhereSql(condition));
}

LogTableCursor::LogTableCursor(const SqlExecutor& logs, const QString& tableName,
                               const LogCondition& condition) {
    const QString quoted = LogTableName::Checked(logs, tableName.trimmed());
    // A walk in date order reads the table's pages out of order.
    memoryMap_ = std::make_unique<WalkMemoryMap>(logs.Handle());
    count_ = logs.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted + WhereSql(condition),
                         PositionalParams(condition.Values))
                 .toLongLong();
    statement_ =
        std::make_unique<SqlStatement>(logs, SelectSql(QsoRowReader::SelectList(), quoted, condition));
    // SQLite numbers placeholders from 1, so the value at 0 goes to placeholder 1.
    for (int i = 0; i < condition.Values.size(); ++i)
        statement_->Bind(i + 1, condition.Values.at(i));
    row_ = std::make_unique<QsoRowView>(*statement_);
}

LogTableCursor::~LogTableCursor() {
    // The statement ends before the connection's map size comes back.
    row_.reset();
    statement_.reset();
    memoryMap_.reset();
}

bool LogTableCursor::Next(QsoRecord& qso) {
    if (!statement_->Next())
        return false;
    // Into the caller's record, whose texts' memory serves the next row too.
    QsoRowReader::ReadInto(*statement_, qso);
    return true;
}

const QsoRowView* LogTableCursor::NextRow() {
    // The same view object comes back for each row; only the statement beneath it moves.
    return statement_->Next() ? row_.get() : nullptr;
}
