#include "data/log/LogReadSnapshot.h"

#include "data/DataLogging.h"
#include "data/log/LogTableCursor.h"
#include "data/log/LogTableName.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"
#include "data/sql/SqliteConnection.h"

#include <sqlite3.h>

namespace {

constexpr int kLockWaitMs = 250;

} // namespace

std::unique_ptr<LogReadSnapshot> LogReadSnapshot::Open(const SqlExecutor& logs, const QString& tableName,
                                                       const LogCondition& condition, int readers) {
    sqlite3* handle = logs.Handle();
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!file || !*file || readers < 1 || logs.InTransaction() ||
        logs.Scalar(QStringLiteral("PRAGMA journal_mode"))
                .toString()
                .compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return nullptr;
    const QString path = QString::fromUtf8(file);
    const QString quoted = LogTableName::Checked(logs, tableName.trimmed());
    try {
        // Holding the write lock, nothing is saved while the readers start;
        // each one then reads the log as it was, whatever is saved later.
        const SqliteConnection lock(path, SQLITE_OPEN_READWRITE);
        // A writer of another program is not waited for long: the walk on
        // logs itself needs no lock.
        sqlite3_busy_timeout(lock.Handle(), kLockWaitMs);
        if (!lock.TryExec("BEGIN IMMEDIATE"))
            return nullptr;
        std::unique_ptr<LogReadSnapshot> snapshot(new LogReadSnapshot);
        SqlStatement keys(lock.Handle(),
                          LogTableCursor::SelectSql(QStringLiteral("\"UnUsedIndex\""), quoted, condition));
        for (int i = 0; i < condition.Values.size(); ++i)
            keys.Bind(i + 1, condition.Values.at(i));
        while (keys.Next())
            snapshot->keys_.push_back(keys.Int(0));
        for (int i = 0; i < readers; ++i)
            snapshot->readers_.push_back(std::make_unique<LogKeyReader>(path, quoted));
        lock.TryExec("ROLLBACK");
        return snapshot;
    } catch (const DatabaseError& e) {
        qCWarning(lcData) << "The log is read on one connection:" << e.Message();
        return nullptr;
    }
}

LogReadSnapshot::~LogReadSnapshot() = default;
