#pragma once

#include <QStringList>

class SqlExecutor;

// What a database file holds now: its tables (system tables left out), the
// columns and the indexes of a table.
namespace SchemaInspector {

QStringList TableNames(const SqlExecutor& db);
QStringList ColumnNames(const SqlExecutor& db, const QString& table);
QStringList IndexNames(const SqlExecutor& db, const QString& table);
// Case-insensitive membership, as SQLite treats names.
bool Contains(const QStringList& names, const QString& name);

} // namespace SchemaInspector
