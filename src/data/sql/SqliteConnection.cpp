/*
 * Opens a database file directly through SQLite's own interface. The constructor opens it, sets
 * the busy time-out and registers the collation and functions; a failure at the open or the
 * registration closes the handle before throwing, as no destructor will run.
 */
#include "data/sql/SqliteConnection.h"

#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteFunctions.h"

#include <QFile>
#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message and must
        // still be closed; without one, the code alone gives the text.
        const QString message = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        throw DatabaseError(QStringLiteral("Cannot open \"%1\": %2").arg(path, message));
    }
    sqlite3_busy_timeout(db_, DatabaseConnections::BusyTimeoutMs);
    // A file of an earlier build, not yet upgraded, may still declare our collation.
    if (!SqliteFunctions::Register(db_)) {
        sqlite3_close_v2(db_);
        throw DatabaseError(QStringLiteral("Cannot register the SQL functions on \"%1\"").arg(path));
    }
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close_v2(db_);
}

bool SqliteConnection::TryExec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteConnection::FileForReadBeside(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    // A database in memory has an empty file name. Autocommit off means an open transaction, whose
    // uncommitted changes another connection would not see.
    if (!file || !*file || !sqlite3_get_autocommit(db))
        return {};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {};
    }
    const bool wal = sqlite3_step(statement) == SQLITE_ROW &&
                     sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal") == 0;
    sqlite3_finalize(statement);
    return wal ? QString::fromUtf8(file) : QString();
}
