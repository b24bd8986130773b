#pragma once

#include "data/schema/DatabaseSchema.h"

#include <QStringList>

class SqlExecutor;

// Brings the three files up to the current schema: a missing table is created
// complete, a missing column or index is added, nothing else is touched, so a
// second run changes nothing. The caller runs each file's part in one
// transaction. Text widths live in the schema data, not in the file, so the
// old column widenings need no statement here.
class SchemaUpgrade {
public:
    SchemaUpgrade(const SqlExecutor& db, const SqlExecutor& logs, const SqlExecutor& awards);

    // logs.mdb: the template "Log", every table whose name begins with "Log",
    // the band plan and the modes.
    void UpgradeLogTables() const;
    // DB.mdb: drops the table when present (compared ignoring case).
    bool DropTable(const QString& tableName) const;
    void UpgradeStatisticTable() const;  // awards.mdb: Statistic, Diplom
    void UpgradeAvtozachetTable() const; // awards.mdb
    void UpgradeContestTable() const;    // DB.mdb
    void UpgradeCallbookTable() const;   // DB.mdb: call book, QSL managers, completion lists
    void UpgradeAconfigTable() const;    // logs.mdb: the log list

    // Creates the table when it is not among existingTables, else adds its
    // missing columns; then adds its missing indexes.
    static void EnsureTable(const SqlExecutor& file, const DatabaseSchema::Table& table,
                            const QStringList& existingTables);
    // CREATE INDEX "<table>_<name>" for a column list written "(A,B)"; every
    // failure is swallowed. Returns whether the index exists afterwards.
    static bool CreateIndex(const SqlExecutor& file, const QString& indexName, const QString& tableName,
                            const QString& columns);

private:
    void EnsureTables(const SqlExecutor& file, const QList<DatabaseSchema::Table>& all,
                      const QStringList& names) const;

    const SqlExecutor& db_;
    const SqlExecutor& logs_;
    const SqlExecutor& awards_;
};
