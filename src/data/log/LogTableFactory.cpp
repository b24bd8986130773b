/*
 * Creates a log's table on demand: one transaction makes the table, copies in the template's rows
 * if there is a template table, and adds the indexes. The existence test runs first, so a second
 * call for the same log changes nothing.
 */
#include "data/log/LogTableFactory.h"

#include "data/log/LogTableName.h"
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/schema/SchemaUpgrade.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqlTransaction.h"

LogTableFactory::LogTableFactory(const SqlExecutor& logs) : logs_(logs) {}

bool LogTableFactory::Exists(const QString& tableName) const {
    return SchemaInspector::Contains(SchemaInspector::TableNames(logs_), tableName);
}

void LogTableFactory::Create(const QString& tableName) const {
    const QString quoted = LogTableName::Checked(logs_, tableName);
    if (Exists(tableName))
        return;
    const DatabaseSchema::Table table = DatabaseSchema::LogTable(tableName);
    const QString templateName = QString::fromLatin1(LogTableName::TemplateName);

    SqlTransaction transaction(logs_);
    logs_.Exec(DatabaseSchema::CreateTableSql(table));
    const QStringList existing = SchemaInspector::TableNames(logs_);
    if (SchemaInspector::Contains(existing, templateName)) {
        const QStringList templateColumns = SchemaInspector::ColumnNames(logs_, templateName);
        QStringList columns;
        // A column the template lacks is left out of the copy and gets the new table's default.
        for (const DatabaseSchema::Column& column : table.Columns) {
            if (SchemaInspector::Contains(templateColumns, column.Name))
                columns.append(SqlIdentifier::Quote(column.Name));
        }
        const QString list = columns.join(QStringLiteral(", "));
        // The same list names target and source, so values match by column name, whatever the
        // template's column order.
        logs_.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                       .arg(quoted, list, SqlIdentifier::Quote(templateName)));
    }
    // Built after the copy, each index is filled in one go.
    for (const DatabaseSchema::Index& index : table.Indexes)
        SchemaUpgrade::CreateIndex(logs_, index.Name, tableName, '(' + index.Columns.join(',') + ')');
    transaction.Commit();
}
