#include "CallbackProgress.h"
#include "ReferenceListsLoaded.h"
#include "TestEnvironment.h"
#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/CallbookLogSync.h"
#include "data/log/LogSetMembers.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/maintenance/CallValueList.h"
#include "logbook/maintenance/DxccErrorList.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "logbook/maintenance/LogMaintenanceRun.h"
#include "logbook/maintenance/TfmUpdateLogFromCallbook.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTerritoryLookup.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"
#include "reference/TerritoryLookupCache.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <tuple>

namespace {

const QString kLogA = QStringLiteral("Log_20240101120000");
const QString kLogB = QStringLiteral("Log_20240202120000");
const QString kOtherSet = QStringLiteral("Log_20240303120000");

// An open data module with a log set of two logs (each with its own QSL
// information) and a third log of another set.
class LogSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetAdm(&adm);
        adm.SetProgressSink(&progress);
        adm.SetTerritoryLookup(&territoryLookup);
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        AddLog("Home", kLogA, "Set", "via bureau A");
        AddLog("Portable", kLogB, "Set", "via bureau B");
        AddLog("Club", kOtherSet, "Other", "club");
    }
    void TearDown() override {
        adm.SetTerritoryLookup(nullptr);
        adm.SetProgressSink(nullptr);
        SetAdm(nullptr);
    }

    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }

    void AddLog(const QString& name, const QString& table, const QString& set, const QString& qslInfo) {
        logs().Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet, QSLInfo) VALUES (:n, :t, :s, :q)",
                    {{"n", name}, {"t", table}, {"s", set}, {"q", qslInfo}});
        adm.CreateLogTable(table, set);
    }

    qint64 AddQso(const QString& table, const QString& call, const QString& date, QVariantMap more = {}) {
        more.insert("CallSign", call);
        more.insert("QSODate", date);
        if (!more.contains("QSOTime"))
            more.insert("QSOTime", "12:00");
        QStringList names = more.keys();
        QStringList marks;
        SqlParams params;
        for (const QString& column : names) {
            marks << ':' + column;
            params.push_back({column, more.value(column)});
        }
        logs().Exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                        .arg(table, names.join(','), marks.join(',')),
                    params);
        return logs().Scalar("SELECT last_insert_rowid()").toLongLong();
    }

    QVariant Value(const QString& table, qint64 key, const QString& column) const {
        return logs().Scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UnUsedIndex = :k").arg(column, table),
            {{"k", key}});
    }

    QList<LogSetMember> LogSet() const { return LogSetMembers::Of(logs(), kLogA); }

    // A run straight over the set; territory by a finder of each worker's own over the loaded tables.
    LogMaintenanceRun MakeRun(LogMaintenanceSettings settings) {
        return LogMaintenanceRun(logs(), LogSet(), std::move(settings), FinderPerThread(), progress,
                                 adm.AbortRequested);
    }

    static TerritoryLookupMaker FinderPerThread() {
        return [] {
            auto own = std::make_shared<TerritoryFinder>(CountryPrefixes(), ProvincePrefixes(),
                                                         UniqueCallList(), QStringList{});
            return TerritoryLookupFunction(
                [own](const QString& call, const QDate& date, TFindTerritory& result) {
                    return own->FindTerritory(call, date, result);
                });
        };
    }

    LogMaintenanceHooks Hooks() {
        LogMaintenanceHooks hooks;
        hooks.CurrentLogFileName = [] { return kLogA; };
        hooks.ReopenCurrentLog = [this] { ++reopened; };
        hooks.OpenFile = [this](const QString& path) { opened << path; };
        hooks.Format = [] { return FrequencyFormat::Freqformat1; };
        return hooks;
    }

    TestEnvironment home;
    TAdm adm{{"vornik"}};
    CallbackProgress progress;
    bool tablesLoaded = (LoadShippedTablesOnce(), true);
    TerritoryFinder finder{CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {}};
    ReferenceTerritoryLookup territoryLookup{CountryPrefixes(), ProvincePrefixes(), UniqueCallList()};
    FormStorage storage;
    int reopened = 0;
    QStringList opened;
};

} // namespace

TEST_F(LogSetFixture, TheLogSetIsTheLogsSharingTheCurrentLogsSetInListOrder) {
    const QList<LogSetMember> members = LogSet();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].LogFileName, kLogA);
    EXPECT_EQ(members[0].QSLInfo, "via bureau A");
    EXPECT_EQ(members[1].LogFileName, kLogB);
    EXPECT_TRUE(LogSetMembers::Of(logs(), "Log_20990101000000").isEmpty());
}

TEST_F(LogSetFixture, TerritoryRunCorrectsEveryLogOfTheSetAndListsUnknownCalls) {
    ASSERT_FALSE(finder.FindTerritory("Q1ABC", QDate(2020, 1, 1), *std::make_unique<TFindTerritory>()));
    const QVariantMap wrong{{"DXCCPrefix", "K"}, {"Continent", "NA"}, {"CQZone", "5"},
                            {"ITUZone", "8"},    {"DXCC", "291"},     {"ValidDX", 0}};
    const qint64 modern = AddQso(kLogA, "DL1ABC", "2020-05-01", wrong);
    const qint64 before1973 = AddQso(kLogA, "DL1ABC", "1970-05-01", wrong);
    QVariantMap fixedByHand = wrong;
    fixedByHand.insert("NoCalcDXCC", -1);
    fixedByHand.insert("QSOAddInfo", "line one\r\nline two");
    const qint64 byHand = AddQso(kLogA, "DL2XYZ", "2020-06-01", fixedByHand);
    const qint64 unknown = AddQso(kLogA, "Q1ABC", "2020-07-01", {{"QSOMode", "CW"}});
    const qint64 maritime = AddQso(kLogA, "DL1ABC/MM", "2020-08-01");
    const qint64 aeronautical = AddQso(kLogA, "DL1ABC/AM", "2020-08-02");
    const qint64 inB = AddQso(kLogB, "JA1XYZ", "2021-01-01", wrong);
    const qint64 ownInfo = AddQso(kLogB, "JA1XYZ", "2021-01-02", {{"QSLInfo", "direct"}});
    const qint64 otherSet = AddQso(kOtherSet, "DL1ABC", "2020-05-01", wrong);

    // Each contact is looked up on its own date; the re-opening after the run
    // looks the log's own call up on today's date, so that date is the last
    // one the call-sign rules see.
    LogMaintenanceHooks hooks = Hooks();
    hooks.ReopenCurrentLog = [this] {
        ++reopened;
        TFindTerritory own;
        adm.FindTerritory("DL1ABC", QDate(2024, 6, 1), own);
    };
    LogMaintenanceJobs jobs(adm, storage, hooks);
    jobs.UpdateLogData(MaintenanceKind::Territory);
    EXPECT_EQ(territoryLookup.LastLookupDate(), QDate(2024, 6, 1));

    EXPECT_EQ(Value(kLogA, modern, "DXCCPrefix"), "DL");
    EXPECT_EQ(Value(kLogA, modern, "Continent"), "EU");
    EXPECT_EQ(Value(kLogA, modern, "CQZone"), "14");
    EXPECT_EQ(Value(kLogA, modern, "ITUZone"), "28");
    EXPECT_EQ(Value(kLogA, modern, "DXCC"), "230");
    EXPECT_EQ(Value(kLogA, modern, "ValidDX").toInt(), -1);
    // Before 1973 the call counted for the deleted entity, as on that date.
    EXPECT_EQ(Value(kLogA, before1973, "DXCC"), "81");
    EXPECT_EQ(Value(kLogA, before1973, "ValidDX").toInt(), 0);
    // Fixed by hand: territory untouched, the rest normalised.
    EXPECT_EQ(Value(kLogA, byHand, "DXCCPrefix"), "K");
    EXPECT_EQ(Value(kLogA, byHand, "DXCC"), "291");
    EXPECT_EQ(Value(kLogA, byHand, "CQZone"), "05");
    EXPECT_EQ(Value(kLogA, byHand, "ShortNote"), "line one  line two");
    EXPECT_EQ(Value(kLogB, inB, "DXCCPrefix"), "JA");
    // Each log fills empty QSL information with its own.
    EXPECT_EQ(Value(kLogA, modern, "QSLInfo"), "via bureau A");
    EXPECT_EQ(Value(kLogB, inB, "QSLInfo"), "via bureau B");
    EXPECT_EQ(Value(kLogB, ownInfo, "QSLInfo"), "direct");
    // Another log set is not touched.
    EXPECT_EQ(Value(kOtherSet, otherSet, "DXCCPrefix"), "K");
    EXPECT_TRUE(Value(kOtherSet, otherSet, "QSLInfo").isNull());
    EXPECT_EQ(Value(kLogA, unknown, "DXCCPrefix").toString(), "");
    EXPECT_EQ(reopened, 1);

    // The error list names the unknown call only, and is shown.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], DataFolder::Path() + DxccErrorList::FileName(QDate::currentDate()));
    EXPECT_TRUE(opened[0].endsWith(QDate::currentDate().toString("dd_MM_yyyy") + ".adi"));
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("VORNIK log v."));
    EXPECT_EQ(lines[1], "Compute DXCC from callsign  error list");
    EXPECT_EQ(lines[2], "<ADIF_VER:5>3.1.4");
    EXPECT_EQ(lines[3], "<EOH>");
    EXPECT_TRUE(lines[4].startsWith("<CALL:5>Q1ABC<QSO_DATE:8>20200701<TIME_ON:4>1200"))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith("<EOR>"));
    EXPECT_FALSE(lines.join('\n').contains("/MM"));
    EXPECT_FALSE(lines.join('\n').contains("/AM"));
    (void)maritime;
    (void)aeronautical;
}

// Rows are walked as they are stored; the list still follows each log's
// order (date, time, key) and the logs' order in the set.
TEST_F(LogSetFixture, UnknownCallsAreListedInEachLogsOrder) {
    const struct {
        const QString& Table;
        const char* Call;
        const char* Date;
        const char* Time;
    } stored[] = {{kLogA, "Q5E", "2021-03-01", "10:00"}, {kLogB, "Q7G", "2019-01-01", "10:00"},
                  {kLogA, "Q3C", "2020-05-01", "12:00"}, {kLogA, "Q4D", "2020-05-01", "12:00"},
                  {kLogA, "Q2B", "2020-05-01", "08:30"}, {kLogB, "Q6F", "2018-01-01", "10:00"},
                  {kLogA, "Q1A", "1999-12-31", "23:59"}};
    for (const auto& row : stored)
        AddQso(row.Table, row.Call, row.Date, {{"QSOTime", row.Time}});
    LogMaintenanceJobs jobs(adm, storage, Hooks());
    jobs.UpdateLogData(MaintenanceKind::Territory);
    ASSERT_EQ(opened.size(), 1);
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList calls;
    for (const QString& line : QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts))
        if (line.startsWith("<CALL:"))
            calls << line.section('>', 1, 1).section('<', 0, 0);
    EXPECT_EQ(calls, (QStringList{"Q1A", "Q2B", "Q3C", "Q4D", "Q5E", "Q6F", "Q7G"}));
}

TEST_F(LogSetFixture, ARunWithoutUnknownCallsWritesNoErrorList) {
    AddQso(kLogA, "DL1ABC", "2020-05-01");
    LogMaintenanceJobs jobs(adm, storage, Hooks());
    jobs.UpdateLogData(MaintenanceKind::Territory);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(jobs.LastErrorFile().isEmpty());
}

TEST_F(LogSetFixture, WithoutACurrentLogTheSelectorDropsDownAndNothingRuns) {
    const qint64 key = AddQso(kLogA, "DL1ABC", "2020-05-01", {{"CQZone", "5"}});
    LogMaintenanceHooks hooks = Hooks();
    int dropped = 0;
    hooks.CurrentLogFileName = [] { return QString(); };
    hooks.DropDownLogSelector = [&dropped] { ++dropped; };
    LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::NormaliseOnly);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(Value(kLogA, key, "CQZone"), "5");
}

TEST_F(LogSetFixture, NormalisationBringsDerivedColumnsInLine) {
    const qint64 key = AddQso(kLogA, " DL1 ABC ", "2020-05-01",
                              {{"QSOBand", "20m"},
                               {"QSLSentAdv", "T"},
                               {"QSLSent", 0},
                               {"CQZone", "5"},
                               {"ITUZone", " 28 "},
                               {"DigiBand", 7}});
    const qint64 noZone = AddQso(kLogA, "DL2ABC", "2020-05-02", {{"QSOBand", "14.074"}});
    LogMaintenanceSettings settings;
    settings.Format = FrequencyFormat::Freqformat1;
    MakeRun(settings).Run();
    EXPECT_EQ(Value(kLogA, key, "QSOBand"), "14.000.00");
    EXPECT_EQ(Value(kLogA, key, "DigiBand").toDouble(), 14.0);
    EXPECT_EQ(Value(kLogA, key, "QSLSent").toInt(), -1);
    EXPECT_EQ(Value(kLogA, key, "CallSign"), "DL1ABC");
    EXPECT_EQ(Value(kLogA, key, "Call"), "DL1ABC");
    EXPECT_EQ(Value(kLogA, key, "WPX"), "DL1");
    EXPECT_EQ(Value(kLogA, key, "CQZone"), "05");
    EXPECT_EQ(Value(kLogA, key, "ITUZone"), "28");
    // An unknown zone stays unknown rather than becoming "00".
    EXPECT_TRUE(Value(kLogA, noZone, "CQZone").toString().isEmpty());
    EXPECT_EQ(Value(kLogA, noZone, "QSOBand"), "14.074");
}

TEST_F(LogSetFixture, BandNamesTakeTheChosenFrequencyFormat) {
    const LogRowNormalizer::DeriveColumns none = [](QsoRecord&) {};
    const struct {
        FrequencyFormat format;
        const char* expected;
    } cases[] = {{FrequencyFormat::Freqformat1, "14.000.00"}, {FrequencyFormat::Freqformat2, "14.00000"},
                 {FrequencyFormat::Freqformat3, "14.000"},    {FrequencyFormat::Freqformat4, "14"},
                 {FrequencyFormat::Freqformat5, "14000.0"},   {FrequencyFormat::None, "14"}};
    for (const auto& c : cases)
        EXPECT_EQ(LogRowNormalizer(c.format, none).BandFieldText("20M"), c.expected) << c.expected;
    const LogRowNormalizer normalizer(FrequencyFormat::Freqformat1, none);
    EXPECT_EQ(normalizer.BandFieldText("14.074"), "14.074");
    EXPECT_EQ(normalizer.BandFieldText("99M"), "99M");
    EXPECT_EQ(normalizer.BandFieldText("3CM"), normalizer.BandFieldText("3CM")); // no overflow, no crash
}

TEST_F(LogSetFixture, OnlyRowsThatChangeAreWritten) {
    AddQso(kLogA, "DL1ABC", "2020-05-01", {{"CQZone", "5"}});
    AddQso(kLogA, "DL2ABC", "2020-05-02");
    AddQso(kLogB, "DL3ABC", "2020-05-03");
    LogMaintenanceSettings settings;
    LogMaintenanceRun first = MakeRun(settings);
    first.Run();
    EXPECT_EQ(first.Counts().RowsRead, 3);
    EXPECT_EQ(first.Counts().RowsWritten, 3); // derived columns and QSL information were missing
    LogMaintenanceRun second = MakeRun(settings);
    second.Run();
    EXPECT_EQ(second.Counts().RowsRead, 3);
    EXPECT_EQ(second.Counts().RowsWritten, 0);

    settings.Kind = MaintenanceKind::Territory;
    LogMaintenanceRun territory = MakeRun(settings);
    territory.Run();
    EXPECT_EQ(territory.Counts().RowsWritten, 3);
    LogMaintenanceRun again = MakeRun(settings);
    again.Run();
    EXPECT_EQ(again.Counts().RowsWritten, 0);
}

TEST_F(LogSetFixture, EscHalfWayKeepsTheRowsAlreadyDone) {
    QList<qint64> keys;
    for (int i = 0; i < 6; ++i)
        keys << AddQso(kLogA, QStringLiteral("DL%1ABC").arg(i), QStringLiteral("2020-05-0%1").arg(i + 1),
                       {{"CQZone", "5"}});
    const qint64 inB = AddQso(kLogB, "DL9ABC", "2020-06-01", {{"CQZone", "5"}});
    progress.OnProgress = [this](int, int position) {
        if (position == 3)
            adm.AbortRequested = true;
    };
    adm.AbortRequested = true; // left over from before: does not stop the run
    LogMaintenanceSettings settings;
    settings.BatchSize = 2;
    settings.ProgressInterval = 1;
    LogMaintenanceRun run = MakeRun(settings);
    run.Run();
    EXPECT_TRUE(run.Aborted());
    EXPECT_FALSE(adm.AbortRequested);
    EXPECT_EQ(run.Counts().RowsWritten, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Value(kLogA, keys[i], "CQZone"), i < 3 ? "05" : "5") << i;
    EXPECT_EQ(Value(kLogB, inB, "CQZone"), "5");
    EXPECT_FALSE(logs().InTransaction());
}

// A write refused half-way through a log: the rows written before it keep
// their changes, the error reaches the caller, and no transaction is left open.
TEST_F(LogSetFixture, AWriteErrorKeepsTheRowsWrittenBeforeIt) {
    QList<qint64> keys;
    for (int i = 0; i < 6; ++i)
        keys << AddQso(kLogA, QStringLiteral("DL%1ABC").arg(i), QStringLiteral("2020-05-0%1").arg(i + 1),
                       {{"CQZone", "5"}});
    logs().Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"%1\" WHEN old.CallSign = 'DL4ABC' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(kLogA));
    LogMaintenanceSettings settings;
    settings.BatchSize = 2;
    LogMaintenanceRun run = MakeRun(settings);
    EXPECT_THROW(run.Run(), DatabaseError);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Value(kLogA, keys[i], "CQZone").toString(), i < 4 ? "05" : "5") << i;
    EXPECT_FALSE(logs().InTransaction());
}

namespace {

// Calls whose territory turns on portable parts, sea and air, listed stations,
// deleted entities and dates, hand-fixed rows and calls no table knows.
const struct {
    const char* Call;
    const char* Date;
    bool FixedByHand;
} kTrickyContacts[] = {{"DL1ABC", "2020-05-01", false},     {"DL1ABC", "1970-05-01", false},
                       {"dl1abc", "2020-05-01", false},     {"DL1ABC/P", "2020-05-01", false},
                       {"KH6/DL1ABC", "2020-05-01", false}, {"DL1ABC/MM", "2020-05-01", false},
                       {"DL1ABC/AM", "2020-05-01", false},  {"Q1ABC", "2020-05-01", false},
                       {"JW/LA1ABC", "2019-07-01", false},  {"F/G3XYZ/P", "2018-01-01", false},
                       {"4U1UN", "2020-01-01", false},      {"1A0KM", "2020-01-01", false},
                       {"Y21ABC", "1985-06-01", false},     {"Y21ABC", "1995-06-01", false},
                       {"UA9ABC", "2020-05-01", false},     {"RA1ABC", "2020-05-01", false},
                       {"VP2EXX", "2020-05-01", false},     {"CE0Y/DL1ABC", "2020-05-01", false},
                       {"K1ABC/4", "2020-05-01", false},    {"R/DL1ABC", "2020-05-01", false},
                       {"A", "2020-05-01", false},          {"", "2020-05-01", false},
                       {"DL2XYZ", "2020-05-01", true},      {"3D2/R", "2020-05-01", false},
                       {"VK9XX", "2020-05-01", false},      {"ZS8M", "2020-05-01", false},
                       {"TO5A", "2020-05-01", false},       {"JA1XYZ/QRP", "2021-01-01", false},
                       {"9A/DL1ABC", "2020-05-01", false},  {"DL1ABC/5", "2020-05-01", false}};

} // namespace

// Rows normalised and territories looked up on several threads, a batch
// ahead of the writing, give the log and the error list the one-thread run
// gives, whatever the batch size, and whether the next batch is read on a
// connection of its own or on the writing one.
TEST_F(LogSetFixture, TerritoriesOnSeveralThreadsGiveTheOneThreadResult) {
    // Fields the common normalisation changes, varied from copy to copy.
    const char* const bands[] = {"20m", "14.074", "", "40M", "7025.5"};
    const char* const notes[] = {"short", "first line\r\nsecond line, long enough to be cut", "", "a\rb", ""};
    QList<QVariantMap> stored;
    for (int copy = 0; copy < 5; ++copy) {
        for (const auto& contact : kTrickyContacts) {
            QVariantMap row{{"CallSign", contact.Call},
                            {"QSODate", contact.Date},
                            {"DXCCPrefix", "K"},
                            {"Continent", "NA"},
                            {"CQZone", "5"},
                            {"ITUZone", copy % 2 ? " 8" : ""},
                            {"DXCC", "291"},
                            {"QSOBand", bands[copy]},
                            {"QSOAddInfo", notes[copy]},
                            {"QSLSentAdv", copy % 2 ? "T" : "F"},
                            {"QSLInfo", copy == 3 ? "direct" : ""},
                            {"QSOTime", QStringLiteral("%1:00").arg(10 + copy)}};
            if (contact.FixedByHand)
                row.insert("NoCalcDXCC", -1);
            stored << row;
        }
    }
    const QString everything = QStringLiteral("SELECT * FROM \"%1\" ORDER BY UnUsedIndex").arg(kLogA);
    // Every column but the key, which each refill hands out anew.
    const auto snapshot = [&] {
        QStringList rows;
        QSqlQuery query = logs().Query(everything);
        while (query.next()) {
            QStringList values;
            for (int c = 1; c < query.record().count(); ++c)
                values << query.value(c).toString();
            rows << values.join('|');
        }
        return rows.join('\n').toStdString();
    };
    const auto run = [&](int threads, int batchSize, bool readBeside = true) {
        logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(kLogA));
        for (const QVariantMap& row : stored)
            AddQso(kLogA, row.value("CallSign").toString(), row.value("QSODate").toString(), row);
        LogMaintenanceSettings settings;
        settings.Kind = MaintenanceKind::Territory;
        settings.Format = FrequencyFormat::Freqformat1;
        settings.Threads = threads;
        settings.BatchSize = batchSize;
        settings.ReadBeside = readBeside;
        LogMaintenanceRun run = MakeRun(settings);
        run.Run();
        EXPECT_FALSE(run.Aborted());
        QString error;
        const QString file = run.Errors().Write(home.Home(), QDate(2024, 1, 1), "1.0", &error);
        QFile list(file);
        EXPECT_TRUE(list.open(QIODevice::ReadOnly)) << error.toStdString();
        return std::tuple{snapshot(), run.Counts().RowsWritten, list.readAll()};
    };
    const auto [oneThread, oneThreadWritten, oneThreadErrors] = run(1, 20000);
    ASSERT_EQ(logs().Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(kLogA)).toInt(), stored.size());
    // The fixture is tricky enough: some calls are unknown, others found.
    EXPECT_TRUE(oneThreadErrors.contains("Q1ABC"));
    EXPECT_FALSE(oneThreadErrors.contains("DL1ABC/MM"));
    EXPECT_GT(oneThreadWritten, stored.size() / 2);
    // The normalisation reached the rows.
    EXPECT_TRUE(oneThread.find("14.000.00") != std::string::npos);
    EXPECT_TRUE(oneThread.find("via bureau A") != std::string::npos);
    const struct {
        int threads;
        int batchSize;
        bool readBeside;
    } cases[] = {{4, 20000, true}, {4, 7, true},  {3, 1, true},
                 {2, 64, true},    {4, 7, false}, {1, 20000, false}};
    for (const auto& c : cases) {
        const auto [rows, written, errors] = run(c.threads, c.batchSize, c.readBeside);
        const auto where = [&] {
            return testing::Message() << c.threads << " threads, batches of " << c.batchSize
                                      << (c.readBeside ? "" : ", read on the writing connection");
        };
        EXPECT_EQ(rows, oneThread) << where();
        EXPECT_EQ(written, oneThreadWritten) << where();
        EXPECT_EQ(errors, oneThreadErrors) << where();
    }
}

// Esc while workers look up the next batch: the rows before it are written
// whole, the rest stay as they were, unknown calls are listed only from the
// rows seen, and no transaction or worker is left behind.
TEST_F(LogSetFixture, EscInATerritoryRunOnSeveralThreadsKeepsTheRowsDoneAndNoMore) {
    QList<qint64> keys;
    for (int i = 0; i < 12; ++i) {
        const QString call = i % 3 == 0 ? QStringLiteral("Q%1ABC").arg(i) : QStringLiteral("DL%1ABC").arg(i);
        keys << AddQso(kLogA, call, QStringLiteral("2020-05-%1").arg(i + 10),
                       {{"DXCCPrefix", "K"}, {"DXCC", "291"}});
    }
    const qint64 inB = AddQso(kLogB, "DL9ABC", "2020-06-01", {{"DXCCPrefix", "K"}});
    progress.OnProgress = [this](int, int position) {
        if (position == 5)
            adm.AbortRequested = true;
    };
    LogMaintenanceSettings settings;
    settings.Kind = MaintenanceKind::Territory;
    settings.BatchSize = 3;
    settings.ProgressInterval = 1;
    settings.Threads = 4;
    LogMaintenanceRun run = MakeRun(settings);
    run.Run();
    EXPECT_TRUE(run.Aborted());
    EXPECT_FALSE(adm.AbortRequested);
    // Position 5 is reported before its row is done; Esc then ends the run at the next row.
    EXPECT_EQ(run.Counts().RowsRead, 5);
    for (int i = 0; i < 12; ++i) {
        const bool done = i < 5;
        const bool known = i % 3 != 0;
        EXPECT_EQ(Value(kLogA, keys[i], "DXCCPrefix").toString(), done && known ? "DL" : "K") << i;
        EXPECT_EQ(Value(kLogA, keys[i], "QSLInfo").toString(), done ? "via bureau A" : "") << i;
    }
    EXPECT_EQ(Value(kLogB, inB, "DXCCPrefix"), "K");
    EXPECT_EQ(run.Errors().Size(), 2u); // Q0ABC and Q3ABC
    EXPECT_FALSE(logs().InTransaction());
}

TEST_F(LogSetFixture, QslManagersFillOnlyEmptyOnesFromTheManagerTable) {
    adm.WorkConnection().Exec("INSERT INTO Amgr (Call, Manager) VALUES ('DL1ABC', 'DL1MGRLONG'), "
                              "('JA1XYZ', 'JA1MGR'), ('K1ABC', '')");
    const qint64 empty = AddQso(kLogA, "DL1ABC", "2020-05-01");
    const qint64 own = AddQso(kLogA, "JA1XYZ", "2020-05-01", {{"QSLManager", "W1OWN"}});
    const qint64 noManager = AddQso(kLogA, "K1ABC", "2020-05-01");
    const qint64 inB = AddQso(kLogB, "JA1XYZ", "2020-05-01", {{"QSLManager", ""}});
    LogMaintenanceJobs(adm, storage, Hooks()).UpdateLogData(MaintenanceKind::QslManagers);
    EXPECT_EQ(Value(kLogA, empty, "QSLManager"), "DL1MGRLON");
    EXPECT_EQ(Value(kLogA, own, "QSLManager"), "W1OWN");
    EXPECT_TRUE(Value(kLogA, noManager, "QSLManager").toString().isEmpty());
    EXPECT_EQ(Value(kLogB, inB, "QSLManager"), "JA1MGR");
}

TEST_F(LogSetFixture, CallbookFillTakesOnlyTheChosenEmptyFields) {
    adm.WorkConnection().Exec("INSERT INTO Callbook (Call, Name, QTH, State, Manager, Grid) VALUES "
                              "('DL1ABC', 'Hans', 'Berlin', 'BE', 'DL1MGR', 'JO62'), "
                              "('DL2ABC', 'Fritz', 'Bonn', 'NW', 'DL2MGR', 'JO30')");
    const qint64 portable = AddQso(kLogA, "DL1ABC/P", "2020-05-01", {{"Call", "DL1ABC"}});
    const qint64 home = AddQso(kLogA, "DL1ABC", "2020-05-01", {{"Call", "DL1ABC"}});
    const qint64 named = AddQso(kLogB, "DL2ABC", "2020-05-01", {{"Call", "DL2ABC"}, {"OMName", "Fred"}});
    LogMaintenanceJobs::StoreCallbookFields(storage, CallbookFillOptions::FromText("10100"));
    LogMaintenanceJobs(adm, storage, Hooks()).UpdateLogData(MaintenanceKind::FromCallbook);
    // The name through the base call, the state through the full call.
    EXPECT_EQ(Value(kLogA, portable, "OMName"), "Hans");
    EXPECT_TRUE(Value(kLogA, portable, "State").toString().isEmpty());
    EXPECT_EQ(Value(kLogA, home, "OMName"), "Hans");
    EXPECT_EQ(Value(kLogA, home, "State"), "BE");
    EXPECT_TRUE(Value(kLogA, home, "OMQTH").toString().isEmpty());
    EXPECT_TRUE(Value(kLogA, home, "QSLManager").toString().isEmpty());
    EXPECT_TRUE(Value(kLogA, home, "Grid").toString().isEmpty());
    EXPECT_EQ(Value(kLogB, named, "OMName"), "Fred");
    EXPECT_EQ(Value(kLogB, named, "State"), "NW");
}

TEST_F(LogSetFixture, TheCallbookLearnsFromTheCurrentLog) {
    adm.WorkConnection().Exec("INSERT INTO Callbook (Call, Name, QTH) VALUES ('DL1ABC', 'Old', 'Kept')");
    AddQso(kLogA, "DL1ABC", "2020-05-01", {{"OMName", "Hans-Joachim Meier"}, {"Grid", "JO62"}});
    AddQso(kLogA, "JA1XYZ", "2020-05-01", {{"OMQTH", "Tokyo"}, {"QSLManager", "JA1MGR"}});
    AddQso(kLogA, "", "2020-05-01");
    AddQso(kLogB, "K1ABC", "2020-05-01", {{"OMName", "Bob"}});
    LogMaintenanceJobs jobs(adm, storage, Hooks());
    jobs.UpdateCallbookFromLog();
    jobs.UpdateCallbookFromLog(); // a second run adds nothing
    const SqlExecutor& db = adm.WorkConnection();
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM Callbook").toInt(), 2);
    EXPECT_EQ(db.Scalar("SELECT Name FROM Callbook WHERE Call = 'DL1ABC'"), "Hans-Joachim Me");
    EXPECT_EQ(db.Scalar("SELECT QTH FROM Callbook WHERE Call = 'DL1ABC'"), "Kept");
    EXPECT_EQ(db.Scalar("SELECT Grid FROM Callbook WHERE Call = 'DL1ABC'"), "JO62");
    EXPECT_EQ(db.Scalar("SELECT QTH FROM Callbook WHERE Call = 'JA1XYZ'"), "Tokyo");
    EXPECT_EQ(db.Scalar("SELECT Manager FROM Callbook WHERE Call = 'JA1XYZ'"), "JA1MGR");
}

TEST_F(LogSetFixture, StatesFromAFileReplaceTheStateOfListedCalls) {
    const QString path = home.Home() + "states.csv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("DL1ABC;B\r\nDL1ABC;A\r\nja1xyz;TK\r\n");
    file.close();
    const qint64 dl = AddQso(kLogA, "DL1ABC", "2020-05-01", {{"State", "OLD"}});
    const qint64 ja = AddQso(kLogB, "JA1XYZ", "2020-05-01");
    const qint64 other = AddQso(kLogA, "K1ABC", "2020-05-01", {{"State", "MA"}});

    LogMaintenanceHooks hooks = Hooks();
    hooks.ChooseStateFile = [] { return QString(); };
    LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::StatesFromFile);
    EXPECT_EQ(Value(kLogA, dl, "State"), "OLD"); // cancelled: nothing changed
    EXPECT_EQ(reopened, 0);

    hooks.ChooseStateFile = [path] { return path; };
    LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::StatesFromFile);
    EXPECT_EQ(Value(kLogA, dl, "State"), "A");
    EXPECT_EQ(Value(kLogB, ja, "State"), "TK");
    EXPECT_EQ(Value(kLogA, other, "State"), "MA");
}

namespace {

// Serves one fixed reply to every GET on 127.0.0.1 from a thread of its own:
// the job waits for its download without running this thread's loop.
class FixedHttpServer : public QThread {
public:
    FixedHttpServer(QByteArray status, QByteArray body) : status_(std::move(status)), body_(std::move(body)) {
        start();
        listening_.acquire();
    }
    ~FixedHttpServer() override {
        quit();
        wait();
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/rda.txt").arg(port_); }
    int Requests() const { return requests_; }

protected:
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port_ = server.serverPort();
        listening_.release();
        connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests_;
                    socket->write("HTTP/1.1 " + status_ + "\r\nContent-Length: " +
                                  QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                    socket->disconnectFromHost();
                });
        });
        exec();
    }

private:
    const QByteArray status_;
    const QByteArray body_;
    QSemaphore listening_;
    quint16 port_ = 0;
    std::atomic<int> requests_ = 0;
};

} // namespace

TEST_F(LogSetFixture, RdaDistrictsComeFromTheListFetchedOncePerRun) {
    FixedHttpServer server("200 OK", "UA9ABC=NS-01\nRA1ABC=LO-05\nUA9XYZ=TO-02\n");
    const qint64 empty = AddQso(kLogA, "UA9ABC", "2020-05-01", {{"DXCCPrefix", "UA9"}});
    const qint64 full = AddQso(kLogA, "UA9XYZ", "2020-05-01", {{"DXCCPrefix", "UA9"}, {"State", "TO-01"}});
    const qint64 european = AddQso(kLogB, "RA1ABC", "2020-05-01", {{"DXCCPrefix", "UA"}});
    const qint64 abroad = AddQso(kLogB, "UA9ABC", "2020-05-01", {{"DXCCPrefix", "DL"}});
    LogMaintenanceJobs jobs(adm, storage, Hooks(), server.Url());
    jobs.UpdateLogData(MaintenanceKind::RdaDistricts);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Value(kLogA, empty, "State"), "NS-01");
    EXPECT_EQ(Value(kLogA, full, "State"), "TO-01");
    EXPECT_EQ(Value(kLogB, european, "State"), "LO-05");
    EXPECT_TRUE(Value(kLogB, abroad, "State").toString().isEmpty());
    EXPECT_TRUE(QFile::exists(DataFolder::Path() + "rda.txt"));
}

TEST_F(LogSetFixture, AFailedOrWrongRdaDownloadStopsTheRunChangingNothing) {
    const qint64 key = AddQso(kLogA, "UA9ABC", "2020-05-01", {{"DXCCPrefix", "UA9"}, {"CQZone", "5"}});
    const struct {
        QByteArray status;
        QByteArray body;
    } replies[] = {{"404 Not Found", "UA9ABC=NS-01"},
                   {"200 OK", "<!DOCTYPE html><html><body>Server error</body></html>"},
                   {"200 OK", "this is not a list\n"},
                   {"200 OK", ""}};
    for (const auto& reply : replies) {
        FixedHttpServer server(reply.status, reply.body);
        LogMaintenanceJobs jobs(adm, storage, Hooks(), server.Url());
        try {
            jobs.UpdateLogData(MaintenanceKind::RdaDistricts);
            ADD_FAILURE() << "accepted " << reply.body.toStdString();
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromLocal8Bit(e.what()).contains("RDA district list")) << e.what();
        }
        EXPECT_EQ(Value(kLogA, key, "CQZone"), "5");
        EXPECT_TRUE(Value(kLogA, key, "State").toString().isEmpty());
        EXPECT_EQ(reopened, 0);
    }
    EXPECT_FALSE(QFile::exists(DataFolder::Path() + "rda.txt"));
}

TEST_F(LogSetFixture, TheJobTableRunsTheRoutines) {
    const qint64 key = AddQso(kLogA, "DL1ABC", "2020-05-01", {{"CQZone", "5"}});
    ProgressJobTable table;
    LogMaintenanceJobs jobs(adm, storage, Hooks());
    jobs.Register(table);
    for (int job :
         {ProgressJob::UpdateCallbookFromLog, ProgressJob::UpdateLogTerritory,
          ProgressJob::UpdateLogFromCallbook, ProgressJob::UpdateLogRdaDistricts, ProgressJob::NormaliseLog,
          ProgressJob::UpdateLogQslManagers, ProgressJob::UpdateLogStates})
        EXPECT_TRUE(table.HasRoutine(job)) << job;
    EXPECT_EQ(table.Caption(ProgressJob::UpdateLogRdaDistricts),
              "Updating RDA from " + jobs.RdaListUrl() + " \"Esc-Abort\"");
    table.Run(ProgressJob::NormaliseLog);
    EXPECT_EQ(Value(kLogA, key, "CQZone"), "05");
}

TEST_F(LogSetFixture, TheCallbookDialogShowsAndStoresTheChoice) {
    LogMaintenanceJobs::StoreCallbookFields(storage, CallbookFillOptions::FromText("01001"));
    TfmUpdateLogFromCallbook dialog(storage);
    EXPECT_EQ(dialog.Fields().ToText(), "01001");
    dialog.findChild<QCheckBox*>("cbName")->setChecked(true);
    dialog.findChild<QCheckBox*>("cbGrid")->setChecked(false);
    dialog.reject();
    EXPECT_EQ(LogMaintenanceJobs::StoredCallbookFields(storage).ToText(), "01001");
    dialog.accept();
    EXPECT_EQ(LogMaintenanceJobs::StoredCallbookFields(storage).ToText(), "11000");
}

TEST(CallbookFillOptions, MissingOrOtherCharactersCountAsOff) {
    EXPECT_EQ(CallbookFillOptions::FromText("1"), (CallbookFillOptions{true, false, false, false, false}));
    EXPECT_EQ(CallbookFillOptions::FromText("1x1"), (CallbookFillOptions{true, false, true, false, false}));
    EXPECT_FALSE(CallbookFillOptions::FromText("00000").Any());
    EXPECT_EQ(CallbookFillOptions::FromText("10100").ToText(), "10100");
}

TEST(CallValueList, FirstLineOfACallInSortedOrderWinsIgnoringCase) {
    const CallValueList list({"UA9ABC=NS-02", "ua9abc=NS-01", "=nothing", "no equals", " RA1ABC = LO-05 "});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Value("UA9ABC"), "NS-01");
    EXPECT_EQ(list.Value("ra1abc"), "LO-05");
    EXPECT_FALSE(list.Value("DL1ABC").has_value());
}

TEST(TerritoryLookupCache, AsksOncePerCallAndValidityIntervalAndAnswersLikeTheFinder) {
    TestEnvironment env;
    LoadShippedTablesOnce();
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    TerritoryLookupCache cache(
        [&finder](const QString& call, const QDate& date, TFindTerritory& result) {
            return finder.FindTerritory(call, date, result);
        },
        TerritoryLookupCache::ValidityBounds(CountryPrefixes(), ProvincePrefixes(), UniqueCallList()));
    const struct {
        const char* call;
        QDate date;
    } lookups[] = {{"DL1ABC", QDate(2020, 1, 1)},  {"DL1ABC", QDate(2021, 3, 4)},
                   {"DL1ABC", QDate(1970, 1, 1)},  {"DL1ABC", QDate(1973, 9, 16)},
                   {"DL1ABC", QDate(1973, 9, 17)}, {"Q1ABC", QDate(2020, 1, 1)},
                   {"Q1ABC", QDate(2020, 2, 1)},   {"DL1ABC", QDate()}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& lookup : lookups) {
            TFindTerritory cached;
            TFindTerritory direct;
            const bool found = cache.Find(lookup.call, lookup.date, cached);
            EXPECT_EQ(found, finder.FindTerritory(lookup.call, lookup.date, direct)) << lookup.call;
            EXPECT_EQ(cached.DXCC, direct.DXCC) << lookup.call << " " << lookup.date.toString().toStdString();
        }
    }
    // The second pass is answered from the cache, and some dates share an interval.
    EXPECT_LT(cache.Misses(), qint64(std::size(lookups)));
    EXPECT_GE(cache.Misses(), 4); // 1970, 1973-09-17, no date, unknown call
}

// A cache that seldom hits is dropped after its probe, one that hits is kept;
// either way every answer is the function's own, and a failed look-up leaves
// the caller's record alone.
TEST(TerritoryLookupCache, DropsItselfWhenItSeldomHitsAndAnswersAlike) {
    // Calls ending in "Q" are unknown; the others answer their number.
    const TerritoryLookupFunction function = [](const QString& call, const QDate&, TFindTerritory& result) {
        if (call.endsWith('Q')) {
            result.Country = QStringLiteral("half-written");
            return false;
        }
        result.DXCC = call.mid(1, call.size() - 2).toInt();
        result.Prefix = call.left(1);
        return true;
    };
    const struct {
        const char* name;
        int distinctCalls;
        bool keptRemembering;
    } cases[] = {{"nearly all different", 1000000, false}, {"a few hundred calls", 300, true}};
    for (const auto& c : cases) {
        TerritoryLookupCache cache(function, {QDate(2000, 1, 1)});
        const qint64 total = TerritoryLookupCache::ProbeLookups + 5000;
        for (qint64 i = 0; i < total; ++i) {
            const qint64 number = i % c.distinctCalls;
            const QString call = QStringLiteral("K%1%2").arg(number).arg(number % 7 == 0 ? 'Q' : 'X');
            TFindTerritory cached;
            cached.Country = QStringLiteral("untouched");
            TFindTerritory direct = cached;
            const bool found = cache.Find(call, QDate(2020, 1, 1), cached);
            ASSERT_EQ(found, function(call, QDate(2020, 1, 1), direct)) << c.name << " " << i;
            if (found)
                ASSERT_EQ(cached, direct) << c.name << " " << i;
            else
                ASSERT_EQ(cached.Country, QStringLiteral("untouched")) << c.name << " " << i;
        }
        EXPECT_EQ(cache.Remembering(), c.keptRemembering) << c.name;
        EXPECT_EQ(cache.Misses(), c.keptRemembering ? c.distinctCalls : total) << c.name;
    }
}
