#include "DatabaseFixture.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using File = DatabaseConnections::File;

QByteArray JetLikeBytes() {
    QByteArray bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>(i * 7));
    return bytes;
}

QString IntegrityOf(const SqlExecutor& file) {
    return file.Scalar("PRAGMA integrity_check").toString();
}

} // namespace

TEST(DatabaseFiles, MissingFilesAreCreatedInWalMode) {
    TestEnvironment home;
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    for (const SqlExecutor* file : {&adm.WorkConnection(), &adm.LogWorkQuery(), &adm.AwardsWorkQuery()})
        EXPECT_EQ(file->Scalar("PRAGMA main.journal_mode").toString(), "wal");
    for (const File file : {File::Db, File::Logs, File::Awards})
        EXPECT_TRUE(QFile::exists(home.Home() + DatabaseConnections::RelativePath(file)));
    // logs.mdb statements reach the call book of DB.mdb through the attached schema.
    adm.WorkConnection().Exec("INSERT INTO Callbook (Call, Name) VALUES ('DL1ABC', 'Hans')");
    EXPECT_EQ(adm.LogWorkQuery().Scalar("SELECT Name FROM db.Callbook WHERE Call = 'dl1abc'").toString(),
              "Hans");
}

TEST(DatabaseFiles, AFileThatIsNotSqliteIsLeftByteForByteAndReported) {
    TestEnvironment home;
    QDir().mkpath(home.Home() + "DB");
    const QString path = home.Home() + "DB/logs.mdb";
    {
        QFile jet(path);
        ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
        jet.write(JetLikeBytes());
    }
    TAdm adm({"vornik"});
    QSignalSpy reported(&adm, &TAdm::DatabaseErrorReported);
    EXPECT_FALSE(adm.OpenDatabases("admin", ""));
    ASSERT_EQ(reported.count(), 1);
    EXPECT_TRUE(reported.at(0).at(0).toString().contains("logs.mdb"));
    EXPECT_EQ(adm.LastDatabaseError, reported.at(0).at(0).toString());

    QFile jet(path);
    ASSERT_TRUE(jet.open(QIODevice::ReadOnly));
    EXPECT_EQ(jet.readAll(), JetLikeBytes());
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    // Compaction refuses it as well, and still leaves it alone.
    EXPECT_FALSE(adm.CompactDatabases());
    jet.seek(0);
    EXPECT_EQ(jet.readAll(), JetLikeBytes());
}

TEST(DatabaseFiles, KilledWriterLeavesIntactFilesWithEveryCommittedRow) {
    TestEnvironment home;
    QProcess writer;
    writer.start(QStringLiteral(DATA_TEST_HELPER), {"write"});
    ASSERT_TRUE(writer.waitForStarted());
    long long committed = 0;
    while (committed < 4000 && writer.waitForReadyRead(20000)) {
        while (writer.canReadLine())
            committed = writer.readLine().trimmed().toLongLong();
    }
    ASSERT_GE(committed, 4000) << writer.readAllStandardError().toStdString();
    writer.kill(); // SIGKILL, most likely inside a transaction
    writer.waitForFinished();
    while (writer.canReadLine())
        committed = std::max(committed, writer.readLine().trimmed().toLongLong());

    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_EQ(IntegrityOf(adm.LogWorkQuery()), "ok");
    EXPECT_EQ(IntegrityOf(adm.WorkConnection()), "ok");
    EXPECT_EQ(IntegrityOf(adm.AwardsWorkQuery()), "ok");
    const long long qsos =
        adm.LogWorkQuery().Scalar("SELECT count(*) FROM \"Log_20240101000000\"").toLongLong();
    const long long calls = adm.WorkConnection().Scalar("SELECT count(*) FROM Callbook").toLongLong();
    EXPECT_GE(qsos, committed);
    EXPECT_GE(calls, committed);
    EXPECT_EQ(qsos % 200, 0) << "a batch was half written";
    EXPECT_EQ(calls % 200, 0) << "a batch was half written";
    // Each file commits on its own: the kill may fall between the two commits.
    EXPECT_LE(std::abs(qsos - calls), 200);
}

TEST(DatabaseFiles, CompactionReplacesTheFileOnlyWithACompleteCopy) {
    TestEnvironment home;
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", ""));
        adm.WorkConnection().Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Callbook (Call, Note) SELECT 'R' || i, hex(randomblob(200)) FROM n");
        adm.WorkConnection().Exec("DELETE FROM Callbook WHERE UnUsedIndex > 100");
        const QString path = DatabaseConnections::FilePath(File::Db);
        adm.CloseDatabases();
        const qint64 before = QFileInfo(path).size();
        ASSERT_TRUE(adm.CompactDatabases()) << adm.LastDatabaseError.toStdString();
        EXPECT_LT(QFileInfo(path).size(), before);
        // No temporary copy is left beside the files.
        EXPECT_TRUE(QDir(home.Home() + "DB").entryList({"*.tmp"}, QDir::Files).isEmpty());
    }
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    EXPECT_EQ(adm.WorkConnection().Scalar("SELECT count(*) FROM Callbook").toInt(), 100);
    EXPECT_EQ(IntegrityOf(adm.WorkConnection()), "ok");
}

TEST(DatabaseFiles, RunAfterExitStartsTheProgramOnlyOnceTheProcessHasEnded) {
    TestEnvironment home;
    const QString marker = home.Home() + "after exit.txt";
    QProcess helper;
    helper.start(QStringLiteral(DATA_TEST_HELPER), {"after-exit", marker});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(helper.waitForReadyRead(5000));
    ASSERT_EQ(helper.readLine().trimmed(), "queued");
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(marker));
    helper.closeWriteChannel();
    ASSERT_TRUE(helper.waitForFinished(5000));
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(marker)); // the argument with its blank arrived whole
}
