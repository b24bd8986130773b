#pragma once

#include "data/sql/SqlParam.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

class SqlTrace;
struct sqlite3;

// Runs the data module's SQL on one named connection. Every statement passes
// through here, so the developer-mode trace sees all of them, and every value
// from outside goes in as a bound parameter.
class SqlExecutor {
public:
    SqlExecutor(QString connectionName, SqlTrace* trace);

    // Runs a statement; a failure throws DatabaseError with the engine's message.
    void Exec(const QString& sql, const SqlParams& params = {}) const;
    // Runs a statement whose failure is harmless; returns whether it succeeded.
    // Throws only when the failure also ended the open transaction, since later
    // statements would then run outside it.
    bool TryExec(const QString& sql, const SqlParams& params = {}) const;
    // Runs a query and returns it positioned before the first row (forward only).
    QSqlQuery Query(const QString& sql, const SqlParams& params = {}) const;
    // First column of the first row, or a null value without rows.
    QVariant Scalar(const QString& sql, const SqlParams& params = {}) const;

    QSqlDatabase Database() const;
    QString ConnectionName() const { return connectionName_; }
    // The engine handle behind the connection, for custom functions and bulk work.
    sqlite3* Handle() const;
    bool InTransaction() const;
    // The trace the statements of this connection report to; may be null.
    SqlTrace* Trace() const { return trace_; }

private:
    bool Run(QSqlQuery& query, const QString& sql, const SqlParams& params) const;

    QString connectionName_;
    SqlTrace* trace_;
};
