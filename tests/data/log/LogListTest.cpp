/*
 * Exercises the list of logs end to end against real databases in a temporary home: each test
 * opens them through the fixture, stores entries through a list object, then checks the result
 * through the list, raw SQL, the secret store or the bytes on disk. The tests share one idea: an
 * entry's row and its passwords live in two places, joined by the log's file name and the column
 * name. Closing and reopening the databases matters, because opening is what moves passwords left
 * in rows to the secret store.
 */
#include "data/log/LogList.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LogListTest : public ::testing::Test {
protected:
    // The variable must be set before the databases open, since opening already writes to the
    // secret store when rows still hold passwords.
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    }
    // Every call builds a fresh list on the same query and file store, so what a later call finds
    // was stored, not remembered by an earlier object.
    LogList List() const { return LogList(adm.LogWorkQuery(), SecretStore(SecretStore::Backend::FileOnly)); }

    // The five passwords all differ, so a mix-up of columns or a leak of a single one shows up by
    // its own text.
    static LogConfig Log(const QString& name, const QString& call) {
        LogConfig config;
        config.LogName = name;
        config.CallSign = call;
        config.LogSet = "Main";
        config.Latitude = 55.75;
        config.Longitude = -37.62;
        config.ITUZone = 29;
        config.CQZone = 16;
        config.Grid = "KO85TR";
        config.EQSLUserName = "ua3abc";
        config.EQSLPassword = "eqsl-Secret1";
        config.ELotWPassword = "lotw-Secret2";
        config.HRDPassword = "hrd-Secret3";
        config.QRZCOMPassword = "qrz-Secret4";
        config.HamQTHPassword = "hamqth-Secret5";
        config.AddeQSLlog = true;
        return config;
    }

    // Members are built in order of declaration: the environment must come before adm, and it is
    // destroyed after it.
    TestEnvironment home;
    TAdm adm{{"vornik"}};
};

// A fixed time makes the file names predictable: 14:05:07 on 9 March 2024 gives
// Log_20240309140507.
const QDateTime kNow(QDate(2024, 3, 9), QTime(14, 5, 7));

} // namespace

TEST_F(LogListTest, AddListFindRenameAndRemove) {
    LogList list = List();
    const LogConfig home = list.Add(Log("Home", "UA3ABC"), kNow);
    const LogConfig field = list.Add(Log("Field day", "R3A"), kNow); // same second
    EXPECT_EQ(home.LogFileName, "Log_20240309140507");
    EXPECT_EQ(field.LogFileName, "Log_20240309140508");

    const QList<LogConfig> all = list.All();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], home);
    EXPECT_EQ(all[1], field);
    EXPECT_EQ(all[1].EQSLPassword, "eqsl-Secret1");
    EXPECT_TRUE(list.All(LogList::Passwords::Skip)[0].EQSLPassword.isEmpty());

    EXPECT_EQ(list.Find("field day")->LogFileName, field.LogFileName); // names compare ignoring case
    EXPECT_FALSE(list.Find("Other").has_value());
    EXPECT_EQ(list.Select("0").size(), 2); // "0" selects every log, the first is current
    EXPECT_EQ(list.Find("0")->LogName, "Home");

    // The row is matched by its index, so the name itself can change. The slash, colon and
    // question mark are dropped from it; clearing one password erases that one and leaves the
    // others.
    LogConfig renamed = *list.Find("Home");
    renamed.LogName = "Home/Portable: 2024?";
    renamed.ELotWPassword.clear();
    list.Update(renamed);
    const LogConfig stored = *list.FindByIndex(home.Index);
    EXPECT_EQ(stored.LogName, "HomePortable 2024");
    EXPECT_TRUE(stored.ELotWPassword.isEmpty());
    EXPECT_EQ(stored.EQSLPassword, "eqsl-Secret1");

    // Removing a log keeps its table, whose name is then not handed out again.
    adm.CreateLogTable(field.LogFileName, field.LogSet);
    list.Remove(field.Index);
    EXPECT_EQ(list.All().size(), 1);
    EXPECT_TRUE(adm.LogTableExists(field.LogFileName));
    EXPECT_TRUE(SecretStore(SecretStore::Backend::FileOnly)
                    .Read(LogList::SecretKey(field.LogFileName, "EQSLPassword"))
                    .isEmpty());
    // The name ending in 07 belongs to Home and 08 to the table kept after the removal, so the
    // same second moves on to 09.
    EXPECT_EQ(list.Add(Log("Third", "R3B"), kNow).LogFileName, "Log_20240309140509");
}

TEST_F(LogListTest, PasswordsNeverReachLogsMdb) {
    LogList list = List();
    list.Add(Log("Home", "UA3ABC"), kNow);
    // In SQL, joining with || gives NULL as soon as one operand is NULL, so the null check below
    // covers all five columns at once.
    const QVariant column = adm.LogWorkQuery().Scalar("SELECT EQSLPassword || ELotWPassword || HRDPassword "
                                                      "|| QRZCOMPassword || HamQTHPassword FROM Aconfig");
    EXPECT_EQ(column.toString(), "");
    EXPECT_FALSE(column.isNull());

    adm.CloseDatabases(); // everything written out of the journal
    QFile file(home.Home() + "DB/logs.mdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Shows that the row's text really is in the bytes read; without it the searches for passwords
    // could pass on the wrong content.
    EXPECT_TRUE(bytes.contains("ua3abc")); // the user name is stored
    for (const char* secret :
         {"eqsl-Secret1", "lotw-Secret2", "hrd-Secret3", "qrz-Secret4", "hamqth-Secret5"})
        EXPECT_FALSE(bytes.contains(secret)) << secret;

    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    const LogConfig read = *List().Find("Home");
    EXPECT_EQ(read.ELotWPassword, "lotw-Secret2");
    EXPECT_EQ(read.HamQTHPassword, "hamqth-Secret5");
}

TEST_F(LogListTest, TooLongTextIsRefusedNamingTheColumn) {
    LogConfig config = Log("Home", "UA3ABC");
    // Eight characters, where the six of KO85TR are accepted by the other tests.
    config.Grid = "KO85TRXX";
    try {
        List().Add(config, kNow);
        FAIL() << "accepted";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.Message().contains("\"Grid\"")) << error.Message().toStdString();
    }
    // The refusal leaves no partial entry behind.
    EXPECT_TRUE(List().All().isEmpty());
}

TEST_F(LogListTest, ClearPasswordsLeftInRowsMoveToTheSecretStoreAndLeaveTheFile) {
    const SqlExecutor& logs = adm.LogWorkQuery();
    // Plain SQL goes round the list, which would have sent the passwords to the secret store.
    logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, EQSLPassword, HamQTHPassword) "
              "VALUES ('Old', 'Log_20190101000000', 'eqsl-Clear1', 'hamqth-Clear2')");
    // A password stored since is newer than the one left in the row.
    SecretStore secrets(SecretStore::Backend::FileOnly);
    ASSERT_TRUE(secrets.Write(LogList::SecretKey("Log_20190101000000", "HamQTHPassword"), "hamqth-Newer"));
    adm.CloseDatabases(); // the clear passwords are in the file itself now

    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_EQ(logs.Scalar("SELECT EQSLPassword || HamQTHPassword FROM Aconfig").toString(), "");
    // The store had no value for this column, so the row's moves in; for HamQTHPassword the stored
    // value wins and the row's is discarded.
    EXPECT_EQ(secrets.Read(LogList::SecretKey("Log_20190101000000", "EQSLPassword")), "eqsl-Clear1");
    const LogConfig read = *List().Find("Old");
    EXPECT_EQ(read.EQSLPassword, "eqsl-Clear1");
    EXPECT_EQ(read.HamQTHPassword, "hamqth-Newer");

    adm.CloseDatabases();
    for (const char* secret : {"eqsl-Clear1", "hamqth-Clear2"})
        EXPECT_EQ(FilesHolding(home.Home(), secret), QStringList()) << secret;
}

TEST_F(LogListTest, APasswordTheSecretStoreRefusesStaysInItsRow) {
    adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName, EQSLPassword) "
                            "VALUES ('Old', 'Log_20190101000000', 'eqsl-Clear1')");
    // A folder where the secret file belongs: the store can write nothing.
    ASSERT_TRUE(QDir().mkpath(SecretStore::FilePath()));
    // The row was added after the fixture's opening, so this second one is the first to try the
    // move. It must succeed even though the store refuses, and the password is cleared from the
    // row only once stored, or it would be lost.
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    EXPECT_EQ(adm.LogWorkQuery().Scalar("SELECT EQSLPassword FROM Aconfig").toString(), "eqsl-Clear1");
    // With nothing in the store, reading falls back to the row's own value.
    EXPECT_EQ(List().Find("Old")->EQSLPassword, "eqsl-Clear1");
}
