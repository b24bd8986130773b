/*
 * Checks how TAdm treats its three SQLite files on disk: creating them, refusing foreign ones,
 * surviving a kill, compacting, keeping file modes and opening a log file that cannot be written.
 * A typical test opens the databases in a fresh home folder, lets that module go so that its
 * connections close, changes something on disk and opens again with a second module. Refused files
 * are compared byte for byte with what was there before. Where a process has to be killed or has
 * to end, a helper program started through QProcess plays that part.
 */
#include "DatabaseFixture.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/schema/DatabaseCompactor.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"
#include "FileBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using File = DatabaseConnections::File;

// The explicit length of 20 is needed because the text begins with a zero byte; without it the
// array would come out empty. The 4096 bytes that follow bring it to 4116. The content is the same
// on every call, so a test can call it again to compare.
QByteArray JetLikeBytes() {
    QByteArray bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>(i * 7));
    return bytes;
}

// SQLite answers with the single word "ok" when it finds no damage and with a description of the
// problem otherwise.
QString IntegrityOf(const SqlExecutor& file) {
    return file.Scalar("PRAGMA integrity_check").toString();
}


// A SQLite file made by another program: the statements run on a plain connection.
void WriteForeignFile(const QString& path, const char* sql) {
    // sqlite3_open creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // sqlite3_exec runs every statement in the text, so one case can create a table and fill it.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Takes any name that starts with "mdb", which is wider than DatabaseCompactor::IsCopyName:
// "mdb.tmp" is listed here although it is no copy. Names such as "xmdbABCDEF.tmp" are not listed
// and need a check of their own.
QStringList CompactionCopies(const QString& folder) {
    QStringList copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.startsWith("mdb"))
            copies << name;
    return copies;
}

} // namespace

TEST(DatabaseFiles, MissingFilesAreCreatedInWalMode) {
    TestEnvironment home;
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    // The "main." prefix asks about the connection's own file; the logs connection also has DB.mdb
    // attached under the name db.
    for (const SqlExecutor* file : {&adm.WorkConnection(), &adm.LogWorkQuery(), &adm.AwardsWorkQuery()})
        EXPECT_EQ(file->Scalar("PRAGMA main.journal_mode").toString(), "wal");
    for (const File file : {File::Db, File::Logs, File::Awards})
        EXPECT_TRUE(QFile::exists(home.Home() + DatabaseConnections::RelativePath(file)));
    // logs.mdb statements reach the call book of DB.mdb through the attached schema.
    adm.WorkConnection().Exec("INSERT INTO Callbook (Call, Name) VALUES ('DL1ABC', 'Hans')");
    // The row was written through another connection and in capitals. Finding it by 'dl1abc' shows
    // both the attached schema at work and that Call compares without regard to case.
    EXPECT_EQ(adm.LogWorkQuery().Scalar("SELECT Name FROM db.Callbook WHERE Call = 'dl1abc'").toString(),
              "Hans");
}

TEST(DatabaseFiles, AFileThatIsNotSqliteIsLeftByteForByteAndReported) {
    TestEnvironment home;
    QDir().mkpath(home.Home() + "DB");
    const QString path = home.Home() + "DB/logs.mdb";
    {
        // The block closes the file, so its bytes are on disk before the module tries to open it.
        QFile jet(path);
        ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
        jet.write(JetLikeBytes());
    }
    TAdm adm({"vornik"});
    // Connected before opening, because the report is emitted during OpenDatabases.
    QSignalSpy reported(&adm, &TAdm::DatabaseErrorReported);
    EXPECT_FALSE(adm.OpenDatabases("admin", ""));
    ASSERT_EQ(reported.count(), 1);
    EXPECT_TRUE(reported.at(0).at(0).toString().contains("logs.mdb"));
    EXPECT_EQ(adm.LastDatabaseError, reported.at(0).at(0).toString());

    QFile jet(path);
    ASSERT_TRUE(jet.open(QIODevice::ReadOnly));
    EXPECT_EQ(jet.readAll(), JetLikeBytes());
    // A -wal file beside it would mean that the file had been switched to write-ahead logging
    // before it was refused.
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    // Compaction refuses it as well, and still leaves it alone.
    EXPECT_FALSE(adm.CompactDatabases());
    // The first readAll left the position at the end; without going back the second one would
    // return nothing.
    jet.seek(0);
    EXPECT_EQ(jet.readAll(), JetLikeBytes());
}

TEST(DatabaseFiles, KilledWriterLeavesIntactFilesWithEveryCommittedRow) {
    TestEnvironment home;
    QProcess writer;
    // Each line the helper prints is taken as the number of rows it has committed so far.
    writer.start(QStringLiteral(DATA_TEST_HELPER), {"write"});
    ASSERT_TRUE(writer.waitForStarted());
    long long committed = 0;
    // The 20 seconds apply to each wait for output, not to the whole run. A helper that dies or
    // stalls ends the loop, and the ASSERT below then shows its error output.
    while (committed < 4000 && writer.waitForReadyRead(20000)) {
        while (writer.canReadLine())
            committed = writer.readLine().trimmed().toLongLong();
    }
    ASSERT_GE(committed, 4000) << writer.readAllStandardError().toStdString();
    writer.kill(); // SIGKILL, most likely inside a transaction
    writer.waitForFinished();
    // Lines that were still in the pipe when the process died may hold a higher count. Taking the
    // maximum keeps the count from falling if a line is not a number, which toLongLong turns into
    // 0.
    while (writer.canReadLine())
        committed = std::max(committed, writer.readLine().trimmed().toLongLong());

    TAdm adm({"vornik"});
    // Opening is also the recovery step: SQLite takes the committed transactions from the log the
    // killed process left and ignores an unfinished one.
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_EQ(IntegrityOf(adm.LogWorkQuery()), "ok");
    EXPECT_EQ(IntegrityOf(adm.WorkConnection()), "ok");
    EXPECT_EQ(IntegrityOf(adm.AwardsWorkQuery()), "ok");
    const long long qsos =
        adm.LogWorkQuery().Scalar("SELECT count(*) FROM \"Log_20240101000000\"").toLongLong();
    const long long calls = adm.WorkConnection().Scalar("SELECT count(*) FROM Callbook").toLongLong();
    // At least, not exactly: a batch can be committed and the process killed before its line is
    // printed.
    EXPECT_GE(qsos, committed);
    EXPECT_GE(calls, committed);
    // Rows are committed in batches of 200, so 4200 is a possible count while 4100 would mean that
    // half a batch got through.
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
        // Each note is 200 random bytes as 400 hex digits, so 3000 rows hold about 1.2 million
        // characters, enough for the shrinking to show in the file size.
        adm.WorkConnection().Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Callbook (Call, Note) SELECT 'R' || i, hex(randomblob(200)) FROM n");
        // The index counts from 1 in a new table, so 100 rows remain. Deleting does not shrink the
        // file: SQLite keeps the emptied pages for reuse until the file is rebuilt.
        adm.WorkConnection().Exec("DELETE FROM Callbook WHERE UnUsedIndex > 100");
        const QString path = DatabaseConnections::FilePath(File::Db);
        // When the last connection closes, SQLite moves the write-ahead log into the main file.
        // The size taken next therefore covers all the data, and compaction finds no connection of
        // this module in its way.
        adm.CloseDatabases();
        const qint64 before = QFileInfo(path).size();
        ASSERT_TRUE(adm.CompactDatabases()) << adm.LastDatabaseError.toStdString();
        EXPECT_LT(QFileInfo(path).size(), before);
        // No temporary copy is left beside the files.
        EXPECT_TRUE(QDir(home.Home() + "DB").entryList({"*.tmp"}, QDir::Files).isEmpty());
    }
    // A second module opens the replaced file from scratch, so the row count and the integrity
    // check apply to the compacted copy.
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
    ASSERT_TRUE(helper.waitForReadyRead(kEventWaitMs));
    ASSERT_EQ(helper.readLine().trimmed(), "queued");
    // Gives a program started too early time to create the marker while the helper is still
    // running.
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(marker));
    // The end of its input is what lets the helper finish; until then it stays alive with the
    // start queued.
    helper.closeWriteChannel();
    ASSERT_TRUE(helper.waitForFinished(kEventWaitMs));
    // The started program is no child of this test, so nothing reports its end; the test polls for
    // the marker until the time is up.
    for (const QDeadlineTimer cap(kEventWaitMs); !QFile::exists(marker) && !cap.hasExpired();)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(marker)); // the argument with its blank arrived whole
}

TEST(DatabaseFiles, AFileOfAnotherSchemaIsLeftByteForByteAndReported) {
    struct Case {
        const char* what;
        File file;
        const char* sql;
        const char* named; // in the message besides the file
    };
    // Three of the files have a table whose name the program knows but with other columns, so a
    // check of names alone would accept them. The contacts file has no known table at all.
    const Case cases[] = {
        {"log list of other columns", File::Logs,
         "CREATE TABLE Aconfig (id INTEGER PRIMARY KEY, name TEXT, value TEXT);"
         "INSERT INTO Aconfig (name, value) VALUES ('theme', 'dark');",
         "\"Aconfig\""},
        {"table named like a log", File::Logs,
         "CREATE TABLE Logbook (CallSign TEXT, Worked TEXT); INSERT INTO Logbook VALUES ('K1ABC', 'yes');",
         "\"Logbook\""},
        {"none of our tables", File::Db, "CREATE TABLE contacts (call TEXT, name TEXT);",
         "none of the tables"},
        {"award table of other columns", File::Awards, "CREATE TABLE Statistic (Id INTEGER, Total INTEGER);",
         "\"Statistic\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment home;
        const QString path = DatabaseConnections::FilePath(c.file);
        WriteForeignFile(path, c.sql);
        // Taken after the foreign connection has closed, so the bytes are final and any later
        // difference comes from the module.
        const QByteArray bytes = ReadAll(path);
        TAdm adm({"vornik"});
        QSignalSpy reported(&adm, &TAdm::DatabaseErrorReported);
        EXPECT_FALSE(adm.OpenDatabases("admin", ""));
        // Exactly one report for one refused file; the ASSERT also guards the at(0) below.
        ASSERT_EQ(reported.count(), 1);
        const QString message = reported.at(0).at(0).toString();
        EXPECT_TRUE(message.contains(QFileInfo(path).fileName())) << message.toStdString();
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_TRUE(message.contains("left unchanged")) << message.toStdString();
        // Each file has its own connection; only that of the refused file has to be closed.
        const QSqlDatabase refused = c.file == File::Logs ? adm.LogConnection()
                                     : c.file == File::Db ? adm.Connection()
                                                          : adm.AwardsConnection();
        EXPECT_FALSE(refused.isOpen());
        EXPECT_EQ(ReadAll(path), bytes);
        EXPECT_FALSE(QFile::exists(path + "-wal"));
    }
}

TEST(DatabaseFiles, AFileOfANewerVersionWithMoreTablesAndColumnsOpensAsItIs) {
    TestEnvironment home;
    const QString log = QStringLiteral("Log_20240101120000");
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", ""));
        const SqlExecutor& logs = adm.LogWorkQuery();
        // The list entry has to come first, because CreateLogTable does nothing for a table name
        // that Aconfig does not list.
        logs.Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Home', :t)", {{"t", log}});
        adm.CreateLogTable(log, "Home");
        // From here on the files get columns and tables that this program does not create itself.
        // Extra ones must not count as a foreign schema; only missing or different ones may.
        logs.Exec("ALTER TABLE Aconfig ADD COLUMN ClublogPassword VARCHAR(50)");
        logs.Exec("ALTER TABLE \"Log_20240101120000\" ADD COLUMN Power DOUBLE");
        logs.Exec("INSERT INTO \"Log_20240101120000\" (CallSign, Power) VALUES ('K1ABC', 100)");
        logs.Exec("CREATE TABLE Satellites (Name VARCHAR(20) COLLATE NOCASE)");
        adm.WorkConnection().Exec("CREATE TABLE Clubs (Name TEXT)");
    }
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_EQ(adm.LogWorkQuery().Scalar("SELECT Power FROM \"Log_20240101120000\"").toInt(), 100);
    EXPECT_TRUE(SchemaInspector::Contains(SchemaInspector::ColumnNames(adm.LogWorkQuery(), "Aconfig"),
                                          "ClublogPassword"));
    EXPECT_TRUE(SchemaInspector::Contains(SchemaInspector::TableNames(adm.LogWorkQuery()), "Satellites"));
    EXPECT_TRUE(SchemaInspector::Contains(SchemaInspector::TableNames(adm.WorkConnection()), "Clubs"));
}

TEST(DatabaseFiles, ACopyOfAKilledCompactionIsRemovedAtTheNextStart) {
    TestEnvironment home;
    const QString folder = home.Home() + "DB";
    QStringList left;
    // The copy lives while VACUUM INTO writes it: kill the compaction then.
    for (int attempt = 0; attempt < 5 && left.isEmpty(); ++attempt) {
        QProcess compaction;
        compaction.start(QStringLiteral(DATA_TEST_HELPER), {"compact"});
        // Any output from the helper means that it has got as far as the compaction; the copy is
        // watched for only from then on.
        ASSERT_TRUE(compaction.waitForReadyRead(60000)) << compaction.readAllStandardError().toStdString();
        for (const QDeadlineTimer cap(kEventWaitMs); CompactionCopies(folder).isEmpty() && !cap.hasExpired();)
            QThread::usleep(200);
        compaction.kill();
        compaction.waitForFinished();
        // If the compaction finished before the kill, no copy is left and the loop tries again,
        // five times at most.
        left = CompactionCopies(folder);
    }
    ASSERT_FALSE(left.isEmpty()) << "no compaction was caught half-way";
    for (const QString& name : left)
        EXPECT_TRUE(DatabaseCompactor::IsCopyName(name)) << name.toStdString();
    // Files of the user that only look alike stay.
    const QStringList lookAlikes{"mdb.tmp", "mdbABCDEFG.tmp", "mdbABCDEF.tmp.bak"};
    // Each name misses the form of a real copy: nothing after "mdb", seven letters instead of six,
    // a further suffix, a letter in front, or another stem altogether.
    for (const QString& name : lookAlikes + QStringList{"xmdbABCDEF.tmp", "logs.tmp"}) {
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // While another compaction holds the folder, its copy is left alone.
    {
        // The lock file stands for a compaction in progress. RemoveStaleCopies must then delete
        // nothing and return 0, since the copy it sees may still be in use. The lock is released
        // at the end of the block.
        QLockFile running(folder + "/compact.lock");
        ASSERT_TRUE(running.tryLock(0));
        EXPECT_EQ(DatabaseCompactor::RemoveStaleCopies(folder), 0);
        // Only the three look-alikes that start with "mdb" add to the count: one real copy gives 1
        // + 3 = 4.
        EXPECT_EQ(CompactionCopies(folder).size(), left.size() + lookAlikes.size());
    }

    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    QStringList copies = CompactionCopies(folder);
    // Both lists are sorted the same way, since the order of a folder listing need not match the
    // order written above.
    copies.sort();
    QStringList expected = lookAlikes;
    expected.sort();
    EXPECT_EQ(copies, expected);
    EXPECT_TRUE(QFile::exists(folder + "/xmdbABCDEF.tmp"));
    EXPECT_TRUE(QFile::exists(folder + "/logs.tmp"));
    EXPECT_EQ(IntegrityOf(adm.WorkConnection()), "ok");
    // The original still has all its rows: the killed compaction had only been writing to its
    // copy.
    EXPECT_EQ(adm.WorkConnection().Scalar("SELECT count(*) FROM Callbook").toInt(), 20000);
}

TEST(DatabaseFiles, NewFolderAndFilesAreTheUsersAloneExistingOnesKeepTheirMode) {
    TestEnvironment env;
    // Under this mask a new folder would get 0755 and a new file 0644, so 0700 and 0600 show that
    // the program sets the modes itself.
    const mode_t previous = ::umask(022);
    // This folder does not exist yet, so the program has to create it. The closing slash matters
    // because "DB" is simply appended.
    const QString home = env.Home() + "new home/";
    qputenv("VORNIK_HOME", home.toUtf8());
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        EXPECT_EQ(ModeOf(home + "DB"), mode_t(0700));
        for (const File file : {File::Db, File::Logs, File::Awards}) {
            const QString path = DatabaseConnections::FilePath(file);
            EXPECT_EQ(ModeOf(path), mode_t(0600)) << path.toStdString();
            // Checked while the module is open, because SQLite removes the -wal file when the last
            // connection closes.
            EXPECT_EQ(ModeOf(path + "-wal"), mode_t(0600)) << path.toStdString();
        }
    }
    // A mode the user gave a file is theirs to choose.
    const QString logs = DatabaseConnections::FilePath(File::Logs);
    // 0640 is neither the 0600 of a new file nor the 0644 the mask would give, so a file tightened
    // or created anew would be noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(logs).constData(), 0640), 0);
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", ""));
        EXPECT_EQ(ModeOf(logs), mode_t(0640));
    }
    ::umask(previous);
}

namespace {

// Makes a file unwritable for this process: its mode for an ordinary user; a
// read-only bind mount over it for root, whom modes do not stop. Undone when it goes.
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path) : path_(path) {
        if (::getuid() != 0) {
            made_ = QFile::setPermissions(path, QFileDevice::ReadOwner);
            return;
        }
        // Two steps, because the read-only flag is applied to a bind mount that already exists:
        // first the file is mounted over itself, then that mount is made read-only.
        made_ = QProcess::execute("mount", {"--bind", path, path}) == 0;
        // Kept apart from made_, so that the destructor still unmounts when the second step fails.
        mounted_ = made_;
        made_ = made_ && QProcess::execute("mount", {"-o", "remount,ro,bind", path}) == 0;
    }
    ~UnwritableFile() {
        if (mounted_)
            QProcess::execute("umount", {path_});
        else
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // False when the file could not be protected; the test is then skipped, since its writes would
    // succeed.
    bool Made() const { return made_; }

private:
    QString path_;
    bool made_ = false;
    bool mounted_ = false;
};

} // namespace

TEST(DatabaseFiles, ALogFileThatCannotBeWrittenOpensForReadingAndIsKnownAsSuch) {
    TestEnvironment home;
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        // Creates the files and shows that the flag is off for an ordinary file, so the later true
        // comes from the protection.
        EXPECT_FALSE(adm.LogFileIsReadOnly());
    }
    // Declared before the second module and so destroyed after it: the mode or mount is undone
    // only when no connection holds the file.
    const UnwritableFile unwritable(DatabaseConnections::FilePath(File::Logs));
    if (!unwritable.Made())
        GTEST_SKIP() << "neither the file's mode nor a bind mount can keep this process from writing";
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_TRUE(adm.LogFileIsReadOnly());
    // TryExec reports the refused write as false, where a throwing call would end the test.
    EXPECT_FALSE(adm.LogWorkQuery().TryExec("INSERT INTO Aconfig (LogName) VALUES ('x')"));
    adm.CloseDatabases();
}
