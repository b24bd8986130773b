/*
 * Deletes all rows of one log table, once LogTableName::Checked has accepted the trimmed name.
 */
#include "LogTableCleaner.h"

#include "LogTableName.h"
#include "SqlExecutor.h"

void LogTableCleaner::DeleteAllRows(const SqlExecutor& logs, const QString& tableName) {
    logs.Exec(QStringLiteral("DELETE FROM ") + LogTableName::Checked(logs, tableName.trimmed()));
}
