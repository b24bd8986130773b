/*
 * Opens the databases under a kept root, which must end in a slash, and refills the table only
 * when it has too few rows.
 */
#include "KeptDatabases.h"

#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "platform/DataFolder.h"

#include <QDir>

KeptDatabases::KeptDatabases(const QString& root, const QString& table, int rows, const Fill& fill) {
    QDir().mkpath(root);
    qputenv("VORNIK_HOME", (root + "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
    DataFolder::EnsureSeeded();
    SetAdm(&adm);
    ready = adm.OpenDatabases("admin", "");
    if (!ready)
        return;
    const SqlExecutor& db = adm.WorkConnection();
    const QString quoted = '"' + table + '"';
    if (db.Scalar("SELECT count(*) FROM " + quoted).toInt() >= rows)
        return;
    // The emptying is outside the transaction, so a fill that never commits leaves too few rows
    // and the next run fills again.
    db.Exec("DELETE FROM " + quoted);
    SqlTransaction transaction(db);
    fill(db);
    transaction.Commit();
}

KeptDatabases::~KeptDatabases() {
    adm.CloseDatabases();
    SetAdm(nullptr);
}
