/*
 * Drops a log table's indexes and creates them again from the same schema list, each time checking
 * the table name before it goes into the SQL text.
 */
#include "data/log/LogIndexRebuild.h"

#include "data/log/LogTableName.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/BulkIndexBuild.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"

void LogIndexRebuild::Drop(const SqlExecutor& logs, const QString& table) {
    LogTableName::Checked(logs, table);
    // IF EXISTS lets a log that lacks some of these indexes pass.
    for (const DatabaseSchema::Index& index : DatabaseSchema::LogTableIndexes())
        logs.Exec(QStringLiteral("DROP INDEX IF EXISTS ") +
                  SqlIdentifier::Quote(DatabaseSchema::IndexSqlName(table, index.Name)));
}

void LogIndexRebuild::Create(const SqlExecutor& logs, const QString& table,
                             const std::function<void(int done, int count)>& built) {
    LogTableName::Checked(logs, table);
    const QList<DatabaseSchema::Index> indexes = DatabaseSchema::LogTableIndexes();
    const BulkIndexBuild build(logs);
    for (int i = 0; i < indexes.size(); ++i) {
        build.BeforeIndex();
        logs.Exec(DatabaseSchema::CreateIndexSql(table, indexes.at(i)));
        // Counted from one, so the last call reports done equal to count.
        if (built)
            built(i + 1, int(indexes.size()));
    }
}
