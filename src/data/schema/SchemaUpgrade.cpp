#include "data/schema/SchemaUpgrade.h"

#include "data/DataLogging.h"
#include "data/contest/ContestTableStore.h"
#include "data/log/SuggestionLists.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "platform/CurrentExceptionText.h"

#include <QRegularExpression>

SchemaUpgrade::SchemaUpgrade(const SqlExecutor& db, const SqlExecutor& logs, const SqlExecutor& awards)
    : db_(db), logs_(logs), awards_(awards) {}

void SchemaUpgrade::EnsureTable(const SqlExecutor& file, const DatabaseSchema::Table& table,
                                const QStringList& existingTables) {
    const QString quoted = SqlIdentifier::Quote(table.Name);
    if (!SchemaInspector::Contains(existingTables, table.Name)) {
        file.Exec(DatabaseSchema::CreateTableSql(table));
    } else {
        const QStringList columns = SchemaInspector::ColumnNames(file, table.Name);
        for (const DatabaseSchema::Column& column : table.Columns) {
            if (SchemaInspector::Contains(columns, column.Name))
                continue;
            if (column.Type == DatabaseSchema::ColumnType::Counter) {
                // SQLite cannot add a key column to a filled table; the rows keep their rowid.
                continue;
            }
            file.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(quoted, DatabaseSchema::ColumnSql(column)));
            if (column.FillExisting.isValid()) {
                file.TryExec(QStringLiteral("UPDATE %1 SET %2 = :value")
                                 .arg(quoted, SqlIdentifier::Quote(column.Name)),
                             {{QStringLiteral("value"), column.FillExisting}});
            }
        }
    }
    if (table.Indexes.isEmpty())
        return;
    const QStringList indexes = SchemaInspector::IndexNames(file, table.Name);
    for (const DatabaseSchema::Index& index : table.Indexes) {
        if (!SchemaInspector::Contains(indexes, DatabaseSchema::IndexSqlName(table.Name, index.Name)))
            file.TryExec(DatabaseSchema::CreateIndexSql(table.Name, index));
    }
}

bool SchemaUpgrade::CreateIndex(const SqlExecutor& file, const QString& indexName, const QString& tableName,
                                const QString& columns) {
    static const QRegularExpression list(QStringLiteral(R"(^\s*\(\s*(\w+(?:\s*,\s*\w+)*)\s*\)\s*$)"));
    const QRegularExpressionMatch match = list.match(columns);
    if (!match.hasMatch() || !SqlIdentifier::IsPlain(indexName))
        return false;
    DatabaseSchema::Index index{indexName, {}};
    for (const QString& column : match.captured(1).split(','))
        index.Columns.append(column.trimmed());
    try {
        file.TryExec(DatabaseSchema::CreateIndexSql(tableName, index));
        return SchemaInspector::Contains(SchemaInspector::IndexNames(file, tableName),
                                         DatabaseSchema::IndexSqlName(tableName, indexName));
    } catch (...) {
        qCWarning(lcData, "Creating the index %s on %s failed: %s", qUtf8Printable(indexName),
                  qUtf8Printable(tableName), qUtf8Printable(CurrentExceptionText()));
        return false;
    }
}

void SchemaUpgrade::EnsureTables(const SqlExecutor& file, const QList<DatabaseSchema::Table>& all,
                                 const QStringList& names) const {
    const QStringList existing = SchemaInspector::TableNames(file);
    for (const QString& name : names) {
        if (const DatabaseSchema::Table* table = DatabaseSchema::Find(all, name))
            EnsureTable(file, *table, existing);
    }
}

void SchemaUpgrade::UpgradeLogTables() const {
    EnsureTables(logs_, DatabaseSchema::LogsTables(),
                 {QStringLiteral("Log"), QStringLiteral("Freq_Mode"), QStringLiteral("Modes")});
    const QStringList existing = SchemaInspector::TableNames(logs_);
    for (const QString& name : existing) {
        if (DatabaseSchema::IsLogTableName(name))
            EnsureTable(logs_, DatabaseSchema::LogTable(name), existing);
    }
}

bool SchemaUpgrade::DropTable(const QString& tableName) const {
    for (const QString& name : SchemaInspector::TableNames(db_)) {
        if (name.compare(tableName, Qt::CaseInsensitive) == 0) {
            db_.Exec(QStringLiteral("DROP TABLE %1").arg(SqlIdentifier::Quote(name)));
            return true;
        }
    }
    return false;
}

void SchemaUpgrade::UpgradeStatisticTable() const {
    EnsureTables(awards_, DatabaseSchema::AwardsTables(),
                 {QStringLiteral("Statistic"), QStringLiteral("Diplom")});
}

void SchemaUpgrade::UpgradeAvtozachetTable() const {
    EnsureTables(awards_, DatabaseSchema::AwardsTables(), {QStringLiteral("Avtozachet")});
}

void SchemaUpgrade::UpgradeContestTable() const {
    const bool created =
        !SchemaInspector::TableNames(db_).contains(QStringLiteral("Contest"), Qt::CaseInsensitive);
    EnsureTables(db_, DatabaseSchema::DbTables(), {QStringLiteral("Contest")});
    // A new installation has one contest ready to work; rows the operator deletes stay deleted.
    if (created)
        ContestTableStore(db_).InsertGeneralContest();
}

void SchemaUpgrade::UpgradeCallbookTable() const {
    EnsureTables(db_, DatabaseSchema::DbTables(),
                 {QStringLiteral("Callbook"), QStringLiteral("Amgr"), QStringLiteral("ImportManager"),
                  QStringLiteral("OperatorName"), QStringLiteral("OperatorCity")});
    SuggestionLists::FillMissingKeys(db_, SuggestionLists::List::Names);
    SuggestionLists::FillMissingKeys(db_, SuggestionLists::List::Cities);
    // The former two-column index of the call book gave way to the one on Call.
    db_.TryExec(QStringLiteral("DROP INDEX IF EXISTS %1")
                    .arg(SqlIdentifier::Quote(DatabaseSchema::IndexSqlName(QStringLiteral("Callbook"),
                                                                           QStringLiteral("CallState")))));
}

void SchemaUpgrade::UpgradeAconfigTable() const {
    EnsureTables(logs_, DatabaseSchema::LogsTables(), {QStringLiteral("Aconfig")});
}
