/*
 * Reads names from SQLite's own catalogue; each query yields one column, which Names gathers into
 * a list.
 */
#include "data/schema/SchemaInspector.h"

#include "data/sql/SqlExecutor.h"

namespace SchemaInspector {

namespace {

QStringList Names(const SqlExecutor& db, const QString& sql, const SqlParams& params) {
    QSqlQuery query = db.Query(sql, params);
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

} // namespace

QStringList TableNames(const SqlExecutor& db) {
    // The escaped underscore matches only itself; unescaped it stands for any character, and a
    // table "sqliteX" would be left out too.
    return Names(db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                 {});
}

QStringList ColumnNames(const SqlExecutor& db, const QString& table) {
    return Names(db, QStringLiteral("SELECT name FROM pragma_table_info(:table, 'main')"),
                 {{QStringLiteral("table"), table}});
}

QStringList IndexNames(const SqlExecutor& db, const QString& table) {
    // Also lists the indexes SQLite makes itself for UNIQUE constraints.
    return Names(db, QStringLiteral("SELECT name FROM pragma_index_list(:table, 'main')"),
                 {{QStringLiteral("table"), table}});
}

bool Contains(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace SchemaInspector
