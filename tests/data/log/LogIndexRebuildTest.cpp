#include "data/log/LogIndexRebuild.h"
#include "AdmLogFixture.h"
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

namespace {

// Appends rows contacts with calls of many prefixes, enough that sorting an
// index's keys takes several runs that are merged.
void Fill(const SqlExecutor& logs, const QString& table, int rows) {
    // Built by joining: printf's own % marks would read as arg() places.
    logs.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              QString::number(rows) + ") INSERT INTO " + SqlIdentifier::Quote(table) +
              " (CallSign, Call, QSODate, QSOTime, QSOMode, DigiBand, DXCC, State) "
              "SELECT printf('ua%dX%04d/P', i % 10, i % 7919), printf('UA%dX%04d', i % 10, i % 7919), "
              "date('2000-01-01', '+' || (i % 9000) || ' days'), printf('%02d:%02d', i % 24, i % 60), "
              "CASE i % 3 WHEN 0 THEN 'CW' WHEN 1 THEN 'ssb' ELSE 'FT8' END, i % 12, i % 340, "
              "CASE WHEN i % 5 = 0 THEN NULL ELSE 'st' || (i % 50) END FROM n");
}

qint64 Count(const SqlExecutor& logs, const QString& table) {
    return logs.Scalar(QStringLiteral("SELECT count(*) FROM ") + SqlIdentifier::Quote(table)).toLongLong();
}

// The rows another program sees in the log file, through a connection of its own.
qint64 CountSeenOutside(const QString& file, const QString& table) {
    sqlite3* db = nullptr;
    qint64 rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = ("SELECT count(*) FROM " + SqlIdentifier::Quote(table)).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

} // namespace

// The build changes the connection's page cache and sorter while it runs:
// whatever the import had set comes back, a cache made larger for it too.
TEST(LogIndexRebuild, LeavesTheConnectionAsItFoundIt) {
    const struct {
        const char* what;
        const char* cacheSize;
        const char* threads;
        bool largerCache;
    } cases[] = {
        {"the engine's own settings", nullptr, nullptr, false},
        {"a page cache in pages and sorter threads", "3000", "2", false},
        {"the larger cache of a long run", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        AdmLogFixture log;
        const SqlExecutor& logs = log.Logs();
        if (c.cacheSize)
            logs.Exec(QStringLiteral("PRAGMA main.cache_size = ") + c.cacheSize);
        if (c.threads)
            logs.Exec(QStringLiteral("PRAGMA threads = ") + c.threads);
        std::optional<LargerPageCache> larger;
        if (c.largerCache)
            larger.emplace(logs);
        const QVariant cacheSize = logs.Scalar(QStringLiteral("PRAGMA main.cache_size"));
        const QVariant threads = logs.Scalar(QStringLiteral("PRAGMA threads"));
        Fill(logs, log.Table(), 50);
        SqlTransaction transaction(logs);
        LogIndexRebuild::Drop(logs, log.Table());
        LogIndexRebuild::Create(logs, log.Table());
        transaction.Commit();
        EXPECT_EQ(logs.Scalar(QStringLiteral("PRAGMA main.cache_size")), cacheSize) << c.what;
        EXPECT_EQ(logs.Scalar(QStringLiteral("PRAGMA threads")), threads) << c.what;
    }
}

// The changed pages go to the file's log before each index, in the middle of
// the import's transaction: no other connection sees the rows before the
// commit, and a cancel rolls the rows and the built indexes back.
TEST(LogIndexRebuild, RowsWrittenOutMidBuildStayTheTransactionsOwn) {
    AdmLogFixture log;
    const SqlExecutor& logs = log.Logs();
    const QString file = log.Module().LogConnection().databaseName();
    Fill(logs, log.Table(), 3);
    const QStringList indexes = Sorted(SchemaInspector::IndexNames(logs, log.Table()));
    {
        const LargerPageCache cache(logs);
        SqlTransaction transaction(logs);
        LogIndexRebuild::Drop(logs, log.Table());
        Fill(logs, log.Table(), 20'000);
        QList<qint64> seenOutside;
        LogIndexRebuild::Create(logs, log.Table(),
                                [&](int, int) { seenOutside << CountSeenOutside(file, log.Table()); });
        EXPECT_EQ(seenOutside, QList<qint64>(DatabaseSchema::LogTableIndexes().size(), 3));
        EXPECT_EQ(Count(logs, log.Table()), 20'003);
    } // cancelled: the transaction rolls back
    EXPECT_EQ(Count(logs, log.Table()), 3);
    EXPECT_EQ(CountSeenOutside(file, log.Table()), 3);
    EXPECT_EQ(Sorted(SchemaInspector::IndexNames(logs, log.Table())), indexes);
    EXPECT_EQ(logs.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Keys sorted in many runs by worker threads and merged: every index holds
// exactly the table's rows, in the order of its letter-case-blind collation.
TEST(LogIndexRebuild, IndexesBuiltInManyRunsMatchTheRows) {
    AdmLogFixture log;
    const SqlExecutor& logs = log.Logs();
    const LargerPageCache cache(logs);
    SqlTransaction transaction(logs);
    LogIndexRebuild::Drop(logs, log.Table());
    Fill(logs, log.Table(), 150'000);
    LogIndexRebuild::Create(logs, log.Table());
    transaction.Commit();
    EXPECT_EQ(logs.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QString index =
        SqlIdentifier::Quote(DatabaseSchema::IndexSqlName(log.Table(), QStringLiteral("CallSign")));
    EXPECT_EQ(
        logs.Scalar(QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2 WHERE CallSign = 'UA3X0007/p'")
                        .arg(SqlIdentifier::Quote(log.Table()), index))
            .toLongLong(),
        logs.Scalar(QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED WHERE CallSign = 'ua3x0007/P'")
                        .arg(SqlIdentifier::Quote(log.Table())))
            .toLongLong());
}
