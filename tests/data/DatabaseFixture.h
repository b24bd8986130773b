#pragma once

// Shared pieces of the database tests: a schema snapshot to compare files,
// and a scratch connection to build files the way an older version left them.
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqliteFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace fixture {

// Tables, columns (name, declared type, not null, default, key) and indexes
// (name, table, columns) of a file, in a stable order.
inline QStringList SchemaSnapshot(const SqlExecutor& db) {
    QStringList lines;
    for (const QString& table : SchemaInspector::TableNames(db)) {
        QSqlQuery columns = db.Query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                    "FROM pragma_table_info(:t, 'main') ORDER BY name"),
                                     {{QStringLiteral("t"), table}});
        while (columns.next()) {
            lines << QStringLiteral("column %1.%2 %3 %4 %5 %6")
                         .arg(table, columns.value(0).toString(), columns.value(1).toString(),
                              columns.value(2).toString(), columns.value(3).toString(),
                              columns.value(4).toString());
        }
        QSqlQuery indexes =
            db.Query(QStringLiteral("SELECT il.name, group_concat(ii.name) FROM "
                                    "pragma_index_list(:t, 'main') il, pragma_index_info(il.name, 'main') ii "
                                    "GROUP BY il.name ORDER BY il.name"),
                     {{QStringLiteral("t"), table}});
        while (indexes.next())
            lines << QStringLiteral("index %1 on %2 (%3)")
                         .arg(indexes.value(0).toString(), table, indexes.value(1).toString());
    }
    return lines;
}

// A statement as earlier builds wrote it: they declared the program's own
// collation on every text column.
inline QString AsEarlierBuild(QString sql) {
    return sql.replace(QStringLiteral(" COLLATE NOCASE"), QStringLiteral(" COLLATE NOCASEU"));
}

// A connection to one file of the data folder outside TAdm, with the collation.
class ScratchFile {
public:
    explicit ScratchFile(const QString& path) : executor_(QStringLiteral("Scratch"), nullptr) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("Scratch"));
        db.setDatabaseName(path);
        db.open();
        SqliteFunctions::Register(executor_.Handle());
    }
    ~ScratchFile() {
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("Scratch"), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("Scratch"));
    }
    const SqlExecutor& Sql() const { return executor_; }

    // Creates the table the way an earlier build did, without the listed
    // columns of its current definition and with only the listed indexes.
    void CreateOld(DatabaseSchema::Table table, const QStringList& dropColumns,
                   const QStringList& keepIndexes) const {
        QList<DatabaseSchema::Column> kept;
        for (const DatabaseSchema::Column& column : table.Columns) {
            if (!dropColumns.contains(column.Name))
                kept.append(column);
        }
        table.Columns = kept;
        QList<DatabaseSchema::Index> indexes;
        for (const DatabaseSchema::Index& index : table.Indexes) {
            if (keepIndexes.contains(index.Name))
                indexes.append(index);
        }
        executor_.Exec(AsEarlierBuild(DatabaseSchema::CreateTableSql(table)));
        for (const DatabaseSchema::Index& index : indexes)
            executor_.Exec(DatabaseSchema::CreateIndexSql(table.Name, index));
    }
    // The complete table with all its indexes, as an earlier build made it.
    void CreateAsEarlierBuild(const DatabaseSchema::Table& table) const {
        QStringList indexes;
        for (const DatabaseSchema::Index& index : table.Indexes)
            indexes << index.Name;
        CreateOld(table, {}, indexes);
    }

private:
    SqlExecutor executor_;
};

inline DatabaseSchema::Table TableOf(const QList<DatabaseSchema::Table>& tables, const QString& name) {
    return *DatabaseSchema::Find(tables, name);
}

} // namespace fixture
