/*
 * Checks that opening database files of an older layout brings them to the schema of new ones
 * without losing rows. WriteOldFiles builds the three files short of columns and tables,
 * TAdm::OpenDatabases upgrades them, and Snapshot turns each file's schema into lines of text that
 * the tests compare. Each test needs its TestEnvironment before it writes or opens a file, and the
 * old files must be in place before OpenDatabases runs.
 */
#include "DatabaseFixture.h"
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/SqlExecutor.h"

#include <gtest/gtest.h>

namespace {

using File = DatabaseConnections::File;
const QString kLog2020 = QStringLiteral("Log_20200101000000");
const QString kLog2021 = QStringLiteral("Log_20210101000000");

struct Snapshots {
    QStringList Db, Logs, Awards;
};

// The braces fill Db, Logs and Awards by position, and all three are string lists, so a swap would
// still compile. Comparing two snapshots would not show it, but the checks against DatabaseSchema
// would.
Snapshots Snapshot(const TAdm& adm) {
    return {fixture::SchemaSnapshot(adm.WorkConnection()), fixture::SchemaSnapshot(adm.LogWorkQuery()),
            fixture::SchemaSnapshot(adm.AwardsWorkQuery())};
}

void AddLog(const TAdm& adm, const QString& name, const QString& table) {
    adm.LogWorkQuery().Exec(
        QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES (:n, :t, 'Home')"),
        {{QStringLiteral("n"), name}, {QStringLiteral("t"), table}});
}

// The three files as an older version left them: columns, tables and indexes
// added since then are missing, and an obsolete table is still there.
void WriteOldFiles() {
    const QStringList newLogColumns{"LoTWSent", "SAT_NAME",     "SAT_MODE",     "PROP_MODE", "DXCC",
                                    "USERS",    "QSL_RCVD_VIA", "QSL_SENT_VIA", "NoCalcDXCC"};
    {
        // The inner blocks destroy each ScratchFile before the next file is begun and before a
        // TAdm opens the same path.
        fixture::ScratchFile logs(DatabaseConnections::FilePath(File::Logs));
        const auto all = DatabaseSchema::LogsTables();
        logs.CreateOld(fixture::TableOf(all, "Aconfig"),
                       {"HamQTHUserName", "HamQTHPassword", "AddHRDlognet", "AddeQSLlog"}, {});
        logs.CreateOld(fixture::TableOf(all, "Log"), newLogColumns, {});
        logs.CreateOld(fixture::TableOf(all, "Freq_Mode"), {}, {});
        // The two logs lack the same columns but differ in the last list, three index names
        // against none, so the upgrade has to reach one full set of indexes from two starting
        // points.
        logs.CreateOld(DatabaseSchema::LogTable(kLog2020), newLogColumns, {"Date_Time", "Call", "CallSign"});
        logs.CreateOld(DatabaseSchema::LogTable(kLog2021), newLogColumns, {});
        logs.Sql().Exec("INSERT INTO Aconfig (LogName, LogFileName) VALUES ('Old', :a), ('Older', :b)",
                        {{"a", kLog2020}, {"b", kLog2021}});
        // QSLRec is given a value other than 0 so that a kept value can be told from a default.
        // NoCalcDXCC and LoTWSent are not in the table yet.
        logs.Sql().Exec("INSERT INTO \"Log_20200101000000\" (CallSign, QSODate, QSOTime, QSLRec) "
                        "VALUES ('K1ABC', '2020-05-01', '10:15', -1)");
    }
    {
        fixture::ScratchFile db(DatabaseConnections::FilePath(File::Db));
        const auto all = DatabaseSchema::DbTables();
        db.CreateOld(fixture::TableOf(all, "Callbook"), {"Checked"}, {});
        db.CreateOld(fixture::TableOf(all, "Contest"),
                     {"Statistic", "ContestNumberText", "SaveContestNumberText", "UseRST",
                      "ContestNumberTextCW", "SaveContestNumberTextCW", "UseRSTCW"},
                     {});
        db.CreateOld(fixture::TableOf(all, "Amgr"), {}, {});
        db.Sql().Exec("CREATE TABLE aPrefix (Prefix VARCHAR(10))");
        // Stored in capitals and later looked up as 'ua3abc', so the upgrade must also leave Call
        // comparing without regard to case.
        db.Sql().Exec("INSERT INTO Callbook (Call, Name) VALUES ('UA3ABC', 'Ivan')");
    }
    {
        fixture::ScratchFile awards(DatabaseConnections::FilePath(File::Awards));
        const auto all = DatabaseSchema::AwardsTables();
        awards.CreateOld(fixture::TableOf(all, "Statistic"),
                         {"Email", "Website", "Founder", "PLength", "DateStart", "DateEnd", "UseeQSL",
                          "UseeQSLcc", "UseeLotW", "UseLog"},
                         {});
        awards.CreateOld(fixture::TableOf(all, "Diplom"), {}, {});
        awards.Sql().Exec("INSERT INTO Statistic (Description) VALUES ('DXCC'), ('WAZ')");
    }
}

// SQLite raises schema_version with every change to the schema, so an equal number before and
// after a call means that no table or index was created, altered or dropped in between.
int SchemaVersion(const SqlExecutor& file) {
    return file.Scalar("PRAGMA schema_version").toInt();
}

} // namespace

TEST(SchemaUpgrade, OldFilesUpgradeToExactlyTheFreshSchemaAndKeepTheirRows) {
    Snapshots fresh;
    TestEnvironment freshHome;
    {
        TAdm adm({"vornik"});
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        // Log tables are part of the Logs snapshot, so the fresh file needs the same two names as
        // WriteOldFiles; otherwise the comparison would fail on the tables themselves.
        AddLog(adm, "Old", kLog2020);
        AddLog(adm, "Older", kLog2021);
        adm.CreateLogTable(kLog2020, "Home");
        adm.CreateLogTable(kLog2021, "Home");
        fresh = Snapshot(adm);
    }
    // A fresh file holds every column of the schema.
    const auto holds = [](const QStringList& snapshot, const QList<DatabaseSchema::Table>& tables) {
        for (const auto& table : tables)
            for (const auto& column : table.Columns)
                if (!std::any_of(snapshot.begin(), snapshot.end(), [&](const QString& line) {
                        // The space after the name ends the match: without it a line for
                        // Contest.UseRSTCW would also pass for Contest.UseRST.
                        return line.startsWith(QStringLiteral("column %1.%2 ").arg(table.Name, column.Name));
                    }))
                    return false;
        return true;
    };
    // Guards the comparisons further down: a column missing from both the fresh and the upgraded
    // file would leave their snapshots equal.
    EXPECT_TRUE(holds(fresh.Db, DatabaseSchema::DbTables()));
    EXPECT_TRUE(holds(fresh.Logs, DatabaseSchema::LogsTables()));
    EXPECT_TRUE(holds(fresh.Awards, DatabaseSchema::AwardsTables()));

    TestEnvironment oldHome;
    WriteOldFiles();
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
    const Snapshots upgraded = Snapshot(adm);
    EXPECT_EQ(upgraded.Logs, fresh.Logs);
    EXPECT_EQ(upgraded.Db, fresh.Db);
    EXPECT_EQ(upgraded.Awards, fresh.Awards);

    // Rows written by the older version are still there, with the new columns at their defaults.
    QSqlQuery qso =
        adm.LogWorkQuery().Query("SELECT CallSign, QSLRec, NoCalcDXCC, LoTWSent FROM \"Log_20200101000000\"");
    ASSERT_TRUE(qso.next());
    EXPECT_EQ(qso.value(0).toString(), "K1ABC");
    EXPECT_EQ(qso.value(1).toInt(), -1);
    EXPECT_EQ(qso.value(2).toInt(), 0);
    EXPECT_EQ(qso.value(3).toInt(), 0);
    EXPECT_EQ(adm.WorkConnection().Scalar("SELECT Name FROM Callbook WHERE Call = 'ua3abc'").toString(),
              "Ivan");
    // Awards defined before the new flags count eQSL, LoTW and every log.
    QSqlQuery awards =
        adm.AwardsWorkQuery().Query("SELECT UseeQSL, UseeQSLcc, UseeLotW, UseLog, PLength FROM Statistic");
    // Without the count an empty Statistic table would skip the loop and pass.
    int rows = 0;
    while (awards.next()) {
        ++rows;
        EXPECT_EQ(awards.value(0).toInt(), -1);
        EXPECT_EQ(awards.value(1).toInt(), -1);
        EXPECT_EQ(awards.value(2).toInt(), -1);
        EXPECT_EQ(awards.value(3).toInt(), 2);
        EXPECT_EQ(awards.value(4).toInt(), 0);
    }
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(SchemaInspector::Contains(SchemaInspector::TableNames(adm.WorkConnection()), "aPrefix"));
}

TEST(SchemaUpgrade, SecondUpgradeChangesNothing) {
    TestEnvironment home;
    WriteOldFiles();
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    const Snapshots first = Snapshot(adm);
    // Taken after the first open, which did the upgrade. The snapshots alone would miss a table
    // dropped and built again in the same shape; the version numbers would not.
    const int db = SchemaVersion(adm.WorkConnection());
    const int logs = SchemaVersion(adm.LogWorkQuery());
    const int awards = SchemaVersion(adm.AwardsWorkQuery());

    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    EXPECT_EQ(SchemaVersion(adm.WorkConnection()), db);
    EXPECT_EQ(SchemaVersion(adm.LogWorkQuery()), logs);
    EXPECT_EQ(SchemaVersion(adm.AwardsWorkQuery()), awards);
    const Snapshots second = Snapshot(adm);
    EXPECT_EQ(second.Db, first.Db);
    EXPECT_EQ(second.Logs, first.Logs);
    EXPECT_EQ(second.Awards, first.Awards);
}

TEST(SchemaUpgrade, EveryLogTableGetsItsOwnIndexes) {
    TestEnvironment home;
    WriteOldFiles();
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    const QString created = QStringLiteral("Log_20240301120000");
    AddLog(adm, "New", created);
    adm.CreateLogTable(created, "Home");
    // One table written with some index names, one with none and one made new by CreateLogTable
    // must all end with the same set. Index names are unique within an SQLite file, so each is
    // built from the table's name too.
    for (const QString& table : {kLog2020, kLog2021, created}) {
        const QStringList indexes = SchemaInspector::IndexNames(adm.LogWorkQuery(), table);
        for (const DatabaseSchema::Index& index : DatabaseSchema::LogTableIndexes())
            EXPECT_TRUE(indexes.contains(DatabaseSchema::IndexSqlName(table, index.Name)))
                << table.toStdString() << " lacks " << index.Name.toStdString();
    }
    // The template keeps no index; a look-up by call uses the log table's index.
    EXPECT_TRUE(SchemaInspector::IndexNames(adm.LogWorkQuery(), "Log").isEmpty());
    // The fourth column of a query plan row is SQLite's text on how it reads the table, including
    // the index it picked.
    QSqlQuery plan = adm.LogWorkQuery().Query(
        "EXPLAIN QUERY PLAN SELECT * FROM \"Log_20240301120000\" WHERE Call = 'K1ABC'");
    ASSERT_TRUE(plan.next());
    EXPECT_TRUE(plan.value(3).toString().contains("Log_20240301120000_Call"))
        << plan.value(3).toString().toStdString();
}

TEST(SchemaUpgrade, TablesOnlyNamedLikeLogsInLowerCaseAreLeftAlone) {
    TestEnvironment home;
    {
        // No Aconfig row is written for either table, so only the tables themselves can tell the
        // upgrade what to do with them. The match on the name has to mind case, which SQLite's
        // LIKE by default does not: 'Log%' would take log_import too.
        fixture::ScratchFile logs(DatabaseConnections::FilePath(File::Logs));
        logs.Sql().Exec("CREATE TABLE \"log_import\" (X TEXT)");
        // A table of QSOs from before NoCalcDXCC; a "Logbook" of somebody else's is refused instead.
        logs.CreateOld(DatabaseSchema::LogTable("Logbook"), {"NoCalcDXCC"}, {});
    }
    TAdm adm({"vornik"});
    ASSERT_TRUE(adm.OpenDatabases("admin", ""));
    EXPECT_EQ(SchemaInspector::ColumnNames(adm.LogWorkQuery(), "log_import"), QStringList{"X"});
    // "Logbook" starts with "Log": it gets the QSO columns but, not being a log table, no indexes.
    EXPECT_TRUE(SchemaInspector::ColumnNames(adm.LogWorkQuery(), "Logbook").contains("NoCalcDXCC"));
    EXPECT_TRUE(SchemaInspector::IndexNames(adm.LogWorkQuery(), "Logbook").isEmpty());
}
