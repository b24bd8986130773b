#include "data/schema/DatabaseQuickCheck.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteConnection.h"

#include <memory>
#include <sqlite3.h>

namespace {

int StopWhenAsked(void* stop) {
    return static_cast<const std::atomic_bool*>(stop)->load() ? 1 : 0;
}

} // namespace

QStringList DatabaseQuickCheck::Problems(const QString& path, const std::atomic_bool& stop, int most) {
    try {
        const SqliteConnection file(path, SQLITE_OPEN_READONLY);
        sqlite3* db = file.Handle();
        // SQLite calls the handler about every 1000 virtual machine steps, and a nonzero answer
        // interrupts the running step. The cast only fits the void pointer; the flag is just read.
        sqlite3_progress_handler(db, 1000, StopWhenAsked, const_cast<std::atomic_bool*>(&stop));
        const QByteArray sql = QStringLiteral("PRAGMA quick_check(%1)").arg(most).toUtf8();
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        QStringList problems;
        int rc = prepared;
        if (prepared == SQLITE_OK) {
            while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
                QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
                // The heading of the main file's section says nothing to the operator.
                line.remove(QStringLiteral("*** in database main ***\n"));
                if (line != QStringLiteral("ok"))
                    problems.append(line);
            }
        }
        // Comes before the test of rc, since an interrupted step also ends with an error that is
        // no problem of the file.
        if (stop.load())
            return {};
        // A file whose first pages are damaged cannot even be checked.
        if (rc != SQLITE_DONE)
            problems.append(QString::fromUtf8(sqlite3_errmsg(db)));
        return problems;
    } catch (const DatabaseError& error) {
        return {error.Message()};
    }
}
