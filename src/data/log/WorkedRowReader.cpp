/*
 * Runs one SELECT over the log table and passes each contact to the callback as the statement
 * steps, so no list of rows builds up. The table name goes through LogTableName::Checked before it
 * enters the SQL text.
 */
#include "data/log/WorkedRowReader.h"

#include "data/log/LogTableName.h"
#include "data/sql/SqlStatement.h"

qint64 WorkedRowReader::ReadAll(const SqlExecutor& logs, const QString& table,
                                const std::function<void(const WorkedRow&)>& each) {
    SqlStatement statement(logs,
                           QStringLiteral("SELECT \"DXCCPrefix\", \"DigiBand\", \"QSOMode\", \"ValidDX\", "
                                          "\"QSLRec\", \"LoTWRec\", \"QSLReceQSLcc\" FROM %1")
                               .arg(LogTableName::Checked(logs, table.trimmed())));
    qint64 count = 0;
    // One object serves the whole read; all seven fields are assigned on each turn, so nothing
    // carries over.
    WorkedRow row;
    while (statement.Next()) {
        row.DxccPrefix = statement.Utf8(0);
        row.DigiBand = statement.Double(1);
        row.Mode = statement.Utf8(2);
        // Yes/No columns hold -1 for true.
        row.ValidDx = statement.Int(3) != 0;
        row.QslRec = statement.Int(4) != 0;
        row.LotwRec = statement.Int(5) != 0;
        row.EqslRec = statement.Int(6) != 0;
        each(row);
        ++count;
    }
    return count;
}
