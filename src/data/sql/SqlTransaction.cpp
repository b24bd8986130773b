#include "data/sql/SqlTransaction.h"

#include "data/DataLogging.h"
#include "data/sql/SqlExecutor.h"
#include "platform/CurrentExceptionText.h"

SqlTransaction::SqlTransaction(const SqlExecutor& executor) : executor_(executor) {
    // Deferred: a connection with attached files takes a write lock only on the
    // file it really writes, so the other connections of the process can go on.
    executor_.Exec(QStringLiteral("BEGIN"));
    active_ = true;
}

SqlTransaction::~SqlTransaction() {
    if (active_ && executor_.InTransaction()) {
        try {
            executor_.TryExec(QStringLiteral("ROLLBACK"));
        } catch (...) {
            qCWarning(lcDataSql, "Rolling back an unfinished transaction on %s failed: %s",
                      qUtf8Printable(executor_.ConnectionName()), qUtf8Printable(CurrentExceptionText()));
        }
    }
}

void SqlTransaction::Commit() {
    executor_.Exec(QStringLiteral("COMMIT"));
    active_ = false;
}
