/*
 * Empties a listed log's table; its name is trimmed and checked before SQL.
 */
#include "data/log/LogTableCleaner.h"

#include "data/log/LogTableName.h"
#include "data/sql/SqlExecutor.h"

void LogTableCleaner::DeleteAllRows(const SqlExecutor& logs, const QString& tableName) {
    logs.Exec(QStringLiteral("DELETE FROM ") + LogTableName::Checked(logs, tableName.trimmed()));
}
