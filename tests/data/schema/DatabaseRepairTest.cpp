#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/schema/DatabaseCompactor.h"
#include "data/schema/DatabaseQuickCheck.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using File = DatabaseConnections::File;

const QString kDamagedLog = QStringLiteral("Log_20240101000000");
constexpr int kDamagedLogQsos = 4096;

// A log of kDamagedLogQsos QSOs with its indexes, closed.
void WriteRepairFixture() {
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    adm.LogWorkQuery().Exec(
        QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Damaged', :t)"),
        {{QStringLiteral("t"), kDamagedLog}});
    adm.CreateLogTable(kDamagedLog, QStringLiteral("Set"));
    ASSERT_TRUE(adm.LogTableExists(kDamagedLog));
    adm.LogWorkQuery().Exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO \"%2\" (CallSign, QSODate, QSOTime, QSOBand, QSOMode, QSOAddInfo) "
            "SELECT 'UA' || i || 'X', '2024-01-01', '12:00', '14.025', 'CW', hex(randomblob(40)) FROM n")
            .arg(kDamagedLogQsos)
            .arg(kDamagedLog));
    adm.LogWorkQuery().Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A leaf page in the middle of the named table or index, as the file's own statistics place it.
qint64 MiddleLeafPageOf(const QString& name) {
    TAdm adm({"vornik"});
    EXPECT_TRUE(adm.OpenDatabases("admin", ""));
    const qint64 leaves =
        adm.LogWorkQuery()
            .Scalar(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = :n AND pagetype = 'leaf'"),
                    {{QStringLiteral("n"), name}})
            .toLongLong();
    EXPECT_GE(leaves, 4) << name.toStdString();
    return adm.LogWorkQuery()
        .Scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = :n AND pagetype = 'leaf' "
                               "ORDER BY pageno LIMIT 1 OFFSET :o"),
                {{QStringLiteral("n"), name}, {QStringLiteral("o"), leaves / 2}})
        .toLongLong();
}

// Sixteen bytes written over the head of a page, as a failing disk or a stray write leaves them.
void OverwritePageHead(const QString& path, qint64 page) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * 4096));
    ASSERT_EQ(file.write(QByteArray(16, '\xA5')), 16);
}

QString FirstLogIndexOf(const QString& table) {
    TAdm adm({"vornik"});
    EXPECT_TRUE(adm.OpenDatabases("admin", ""));
    return adm.LogWorkQuery()
        .Scalar(
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = :t AND sql IS "
                           "NOT NULL ORDER BY name LIMIT 1"),
            {{QStringLiteral("t"), table}})
        .toString();
}

QStringList KeptDamagedCopies(const QString& folder) {
    return QDir(folder).entryList({"logs-damaged-*.mdb"}, QDir::Files);
}

} // namespace

// Damage to an index loses nothing: the index is built anew from the rows.
// Damage to a table page loses that page's rows only; the rest are saved into
// a new file and the damaged one stays beside it. Either is named by the
// quick check that runs when the log opens.
TEST(DatabaseRepair, ADamagedIndexIsRebuiltAndADamagedTableKeepsEveryReadableRow) {
    struct Case {
        const char* what;
        bool index;
    };
    for (const Case& c : {Case{"index page", true}, Case{"table page", false}}) {
        SCOPED_TRACE(c.what);
        TestEnvironment home;
        WriteRepairFixture();
        const QString path = DatabaseConnections::FilePath(File::Logs);
        const QString index = FirstLogIndexOf(kDamagedLog);
        const QString damagedObject = c.index ? index : kDamagedLog;
        ASSERT_FALSE(damagedObject.isEmpty());
        OverwritePageHead(path, MiddleLeafPageOf(damagedObject));
        QFile damagedFile(path);
        ASSERT_TRUE(damagedFile.open(QIODevice::ReadOnly));
        const QByteArray damagedBytes = damagedFile.readAll();

        const std::atomic_bool stop = false;
        const QStringList problems = DatabaseQuickCheck::Problems(path, stop);
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_TRUE(problems.first().startsWith("Page ")) << problems.join(' ').toStdString();

        TAdm adm({"vornik"});
        QSignalSpy repaired(&adm, &TAdm::DatabaseRepaired);
        EXPECT_TRUE(adm.CompactDatabases()) << adm.LastDatabaseError.toStdString();
        ASSERT_EQ(repaired.count(), 1);
        const QString report = repaired.at(0).at(0).toString();

        EXPECT_TRUE(DatabaseQuickCheck::Problems(path, stop).isEmpty());
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        EXPECT_EQ(adm.LogWorkQuery().Scalar("PRAGMA integrity_check").toString(), "ok");
        const qint64 rows = adm.LogWorkQuery()
                                .Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kDamagedLog))
                                .toLongLong();
        // Every index of the table is there again and answers as the table does.
        EXPECT_EQ(
            adm.LogWorkQuery()
                .Scalar(QStringLiteral("SELECT count(*) FROM \"%1\" INDEXED BY \"%2\" WHERE CallSign > ''")
                            .arg(kDamagedLog, index))
                .toLongLong(),
            rows);
        const QStringList kept = KeptDamagedCopies(QFileInfo(path).absolutePath());
        if (c.index) {
            EXPECT_EQ(rows, kDamagedLogQsos);
            EXPECT_TRUE(report.contains(QStringLiteral("rows of its tables were kept")))
                << report.toStdString();
            EXPECT_TRUE(kept.isEmpty());
        } else {
            // One leaf of some 40 rows is lost, nothing more.
            EXPECT_LT(rows, kDamagedLogQsos);
            EXPECT_GT(rows, kDamagedLogQsos - 100);
            EXPECT_EQ(adm.LogWorkQuery()
                          .Scalar(QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(kDamagedLog))
                          .toLongLong(),
                      kDamagedLogQsos);
            EXPECT_TRUE(report.contains(kDamagedLog)) << report.toStdString();
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(report.contains(kept.first())) << report.toStdString();
            EXPECT_TRUE(report.contains(QStringLiteral("%1 rows of %2").arg(rows).arg(kDamagedLog)))
                << report.toStdString();
            QFile keptFile(QFileInfo(path).absoluteDir().filePath(kept.first()));
            ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(keptFile.readAll(), damagedBytes);
        }
        // The repaired log takes QSOs again.
        adm.LogWorkQuery().Exec(
            QStringLiteral("INSERT INTO \"%1\" (CallSign, QSODate) VALUES ('DL1AAA', '2024-02-02')")
                .arg(kDamagedLog));
    }
}

TEST(DatabaseRepair, TheQuickCheckFindsNothingInASoundFileAndStopsWhenAsked) {
    TestEnvironment home;
    WriteRepairFixture();
    const QString path = DatabaseConnections::FilePath(File::Logs);
    std::atomic_bool stop = false;
    EXPECT_TRUE(DatabaseQuickCheck::Problems(path, stop).isEmpty());
    OverwritePageHead(path, MiddleLeafPageOf(kDamagedLog));
    stop = true;
    // A stopped check reports nothing rather than half an answer.
    EXPECT_TRUE(DatabaseQuickCheck::Problems(path, stop).isEmpty());
}
