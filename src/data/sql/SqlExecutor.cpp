/*
 * Runs SQL on the Qt connection looked up by name for each call, so the executor itself holds no
 * open handle. Exec, TryExec and Query check that the connection is open and pass through Run,
 * which binds the values and brackets the statement with the trace's Begin and End. They differ in
 * what a failure does: Exec and Query throw, TryExec mostly returns false. Scalar builds on Query.
 */
#include "data/sql/SqlExecutor.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTrace.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

SqlExecutor::SqlExecutor(QString connectionName, SqlTrace* trace)
    : connectionName_(std::move(connectionName)), trace_(trace) {}

QSqlDatabase SqlExecutor::Database() const {
    // The false keeps Qt from opening a closed connection here, so callers test isOpen()
    // themselves.
    return QSqlDatabase::database(connectionName_, false);
}

sqlite3* SqlExecutor::Handle() const {
    const QSqlDatabase db = Database();
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver hands its handle over as a typed variant; the type name is compared first, since
    // the cast below is only valid for an sqlite3*.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool SqlExecutor::InTransaction() const {
    sqlite3* handle = Handle();
    // SQLite turns autocommit off at BEGIN and on again when the transaction ends, by whatever
    // route.
    return handle && sqlite3_get_autocommit(handle) == 0;
}

bool SqlExecutor::Run(QSqlQuery& query, const QString& sql, const SqlParams& params) const {
    if (trace_)
        trace_->Begin(sql, params);
    bool ok = false;
    if (params.empty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const SqlParam& param : params) {
                if (param.Name.isEmpty())
                    query.addBindValue(param.Value);
                else
                    query.bindValue(':' + param.Name, param.Value);
            }
            ok = query.exec();
        }
    }
    if (trace_)
        trace_->End();
    return ok;
}

void SqlExecutor::Exec(const QString& sql, const SqlParams& params) const {
    QSqlDatabase db = Database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("The database of %1 is not open").arg(connectionName_));
    QSqlQuery query(db);
    if (!Run(query, sql, params))
        throw DatabaseError(query.lastError().text());
}

bool SqlExecutor::TryExec(const QString& sql, const SqlParams& params) const {
    QSqlDatabase db = Database();
    if (!db.isOpen())
        return false;
    // Noted before the run: some errors, such as a full disk, make SQLite roll the whole
    // transaction back, which shows only by comparing before and after.
    const bool inTransaction = InTransaction();
    QSqlQuery query(db);
    if (Run(query, sql, params))
        return true;
    if (inTransaction && !InTransaction())
        throw DatabaseError(query.lastError().text());
    return false;
}

QSqlQuery SqlExecutor::Query(const QString& sql, const SqlParams& params) const {
    QSqlDatabase db = Database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("The database of %1 is not open").arg(connectionName_));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Run(query, sql, params))
        throw DatabaseError(query.lastError().text());
    return query;
}

QVariant SqlExecutor::Scalar(const QString& sql, const SqlParams& params) const {
    QSqlQuery query = Query(sql, params);
    return query.next() ? query.value(0) : QVariant();
}
