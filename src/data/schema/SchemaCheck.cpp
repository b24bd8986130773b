/*
 * Compares the tables a file has with their expected definitions and puts the first difference
 * into words. Mismatch takes the names from SchemaInspector, picks a definition for each and lets
 * MissingColumn look for required columns that are absent.
 */
#include "data/schema/SchemaCheck.h"

#include "data/schema/SchemaInspector.h"

namespace {

QString MissingColumn(const SqlExecutor& file, const QString& tableName,
                      const DatabaseSchema::Table& expected) {
    const QStringList columns = SchemaInspector::ColumnNames(file, tableName);
    for (const DatabaseSchema::Column& column : expected.Columns) {
        if (!column.AddedLater && !SchemaInspector::Contains(columns, column.Name))
            return QStringLiteral("its table \"%1\" has no column \"%2\"").arg(tableName, column.Name);
    }
    return {};
}

} // namespace

QString SchemaCheck::Mismatch(const SqlExecutor& file, const QList<DatabaseSchema::Table>& tables,
                              bool logTables) {
    const QStringList names = SchemaInspector::TableNames(file);
    // With no tables the loop does not run, so this value decides.
    bool ours = names.isEmpty(); // a new file
    for (const QString& name : names) {
        QString problem;
        // The given list is searched first; the template "Log" can only match here, as
        // IsLogTableName leaves it out.
        if (const DatabaseSchema::Table* table = DatabaseSchema::Find(tables, name))
            problem = MissingColumn(file, name, *table);
        else if (logTables && DatabaseSchema::IsLogTableName(name))
            problem = MissingColumn(file, name, DatabaseSchema::LogTable(name));
        else
            continue;
        if (!problem.isEmpty())
            return problem;
        // One fitting table is enough, yet the loop goes on, as a later one may still lack a
        // column.
        ours = true;
    }
    if (!ours)
        return QStringLiteral("it holds none of the tables of this program");
    return {};
}
