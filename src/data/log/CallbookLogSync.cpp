#include "data/log/CallbookLogSync.h"

#include "data/log/LogTableName.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/SqlExecutor.h"

#include <sqlite3.h>

namespace {

int QsoWidth(const QString& column) {
    static const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log"));
    return log.FindColumn(column)->Width;
}

int RunCounted(const SqlExecutor& logs, const QString& sql) {
    logs.Exec(sql);
    sqlite3* handle = logs.Handle();
    return handle ? sqlite3_changes(handle) : 0;
}

// One empty log column filled from a column of another table joined by call.
int FillEmpty(const SqlExecutor& logs, const QString& quotedLog, const QString& logColumn,
              const QString& sourceTable, const QString& sourceColumn, const QString& joinColumn) {
    const QString sql =
        QStringLiteral(
            "UPDATE %1 AS L SET \"%2\" = substr(S.\"%3\", 1, %4) FROM db.\"%5\" AS S "
            "WHERE L.\"%6\" = S.\"Call\" AND (L.\"%2\" = '' OR L.\"%2\" IS NULL) AND S.\"%3\" <> ''")
            .arg(quotedLog, logColumn, sourceColumn)
            .arg(QsoWidth(logColumn))
            .arg(sourceTable, joinColumn);
    return RunCounted(logs, sql);
}

} // namespace

int CallbookLogSync::FillManagersFromAmgr(const SqlExecutor& logs, const QString& table) {
    const QString quoted = LogTableName::Checked(logs, table);
    return FillEmpty(logs, quoted, QStringLiteral("QSLManager"), QStringLiteral("Amgr"),
                     QStringLiteral("Manager"), QStringLiteral("CallSign"));
}

int CallbookLogSync::FillFromCallbook(const SqlExecutor& logs, const QString& table,
                                      const CallbookFillOptions& options) {
    const QString quoted = LogTableName::Checked(logs, table);
    const QString book = QStringLiteral("Callbook");
    const QString byCall = QStringLiteral("CallSign");
    int changed = 0;
    if (options.Name)
        changed += FillEmpty(logs, quoted, QStringLiteral("OMName"), book, QStringLiteral("Name"),
                             QStringLiteral("Call"));
    if (options.State)
        changed += FillEmpty(logs, quoted, QStringLiteral("State"), book, QStringLiteral("State"), byCall);
    if (options.QTH)
        changed += FillEmpty(logs, quoted, QStringLiteral("OMQTH"), book, QStringLiteral("QTH"), byCall);
    if (options.Manager)
        changed +=
            FillEmpty(logs, quoted, QStringLiteral("QSLManager"), book, QStringLiteral("Manager"), byCall);
    if (options.Grid)
        changed += FillEmpty(logs, quoted, QStringLiteral("Grid"), book, QStringLiteral("Grid"), byCall);
    return changed;
}

void CallbookLogSync::UpdateCallbookFromLog(const SqlExecutor& logs, const QString& table) {
    const QString quoted = LogTableName::Checked(logs, table);
    // Contacts without a call would add a blank call-book row on every run.
    logs.Exec(
        QStringLiteral("INSERT INTO db.\"Callbook\" (\"Call\") SELECT DISTINCT L.\"CallSign\" FROM %1 AS L "
                       "LEFT JOIN db.\"Callbook\" AS C ON L.\"CallSign\" = C.\"Call\" "
                       "WHERE C.\"Call\" IS NULL AND trim(coalesce(L.\"CallSign\", '')) <> ''")
            .arg(quoted));
    logs.Exec(QStringLiteral("UPDATE db.\"Callbook\" AS C SET "
                             "\"QTH\" = iif(L.\"OMQTH\" <> '', L.\"OMQTH\", C.\"QTH\"), "
                             "\"Name\" = iif(L.\"OMName\" <> '', substr(L.\"OMName\", 1, 15), C.\"Name\"), "
                             "\"State\" = iif(L.\"State\" <> '', L.\"State\", C.\"State\"), "
                             "\"Grid\" = iif(L.\"Grid\" <> '', L.\"Grid\", C.\"Grid\"), "
                             "\"Manager\" = iif(L.\"QSLManager\" <> '', L.\"QSLManager\", C.\"Manager\") "
                             "FROM %1 AS L WHERE L.\"CallSign\" = C.\"Call\"")
                  .arg(quoted));
}
