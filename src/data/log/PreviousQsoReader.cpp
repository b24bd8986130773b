/*
 * Reads every row of one log whose Call equals the given base call, using one prepared statement
 * stepped to its end.
 */
#include "data/log/PreviousQsoReader.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/SqlStatement.h"

std::vector<QsoRecord> PreviousQsoReader::Read(const SqlExecutor& logs, const QString& table,
                                               const QString& baseCall) {
    // A table name cannot be bound like a value, so it is checked before it enters the SQL.
    SqlStatement statement(
        logs, QStringLiteral("SELECT %1 FROM %2 WHERE \"Call\" = ?1")
                  .arg(QsoRowReader::SelectList(), LogTableName::Checked(logs, table.trimmed())));
    statement.BindText(1, baseCall);
    std::vector<QsoRecord> rows;
    while (statement.Next())
        rows.push_back(QsoRowReader::Read(statement));
    return rows;
}
