#include "AdmLogFixture.h"
#include "data/sql/DatabaseConnections.h"
#include "lookup/AwardStanding.h"
#include "lookup/TDownloadStatisticHread.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class AwardStandingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const SqlExecutor& awards = fixture_.Module().AwardsWorkQuery();
        awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, ValidDXCC, UseLog, UseeQSL, UseeLotW, "
                    "UseeQSLcc) VALUES (5, 'Districts', 'State', 'OTHER', -1, 'UA', 1, -1, 0, 0)");
        awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, UseLog) VALUES "
                    "(6, 'Prefixes', 'WPX', 'WPX', -1, 0), (4, 'Hidden', 'State', 'OTHER', 0, 1)");
        awards.Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (5, 'MO-01', 'Arbat'), (4, 'MO-01', 'x')");
        Add("UA3BBB", "MO-01", 14.0, "CW", {{"QSLSent", -1}, {"LoTWRec", -1}});
        Add("UA3BBC", "MO-01", 7.0, "CW", {{"QSLRec", -1}});
        Add("UA3BBD", "MO-01", 21.0, "SSB", {});
        awards.Exec("INSERT INTO Avtozachet (Awards, Callsign, QSODate, QSOTime, DigiBand, QSOMode) "
                    "VALUES (5, 'UA3BBD', '2024-05-01', '10:00', 21, 'SSB')");
    }

    void Add(const QString& call, const QString& state, double band, const QString& mode, QVariantMap more) {
        more.insert({{"CallSign", call}, {"QSODate", "2024-05-01"}, {"QSOTime", "10:00"}, {"DigiBand", band},
                     {"QSOMode", mode}, {"State", state}, {"WPX", "UA3"}, {"DXCCPrefix", "UA"}, {"MainPrefix", "UA3"}});
        fixture_.Insert(more);
    }

    AwardStanding::Request Request(const QString& state, const QString& dxcc = "UA") const {
        AwardStanding::Request request;
        request.Values = {{"CallSign", "UA3XYZ"}, {"DXCCPrefix", dxcc}, {"MainPrefix", "UA3"}, {"State", state},
                          {"WPX", "UA3"}};
        request.BandColumns = {"3.5", "7", "14", "21"};
        request.CurrentTable = fixture_.Table();
        return request;
    }

    AdmLogFixture fixture_;
};

} // namespace

TEST_F(AwardStandingTest, LinesGiveEachAwardsCodeAndOneCellPerBand) {
    const AwardStanding standing(fixture_.Logs().Handle());
    // Highest award first; the award outside the new-contact statistics is left out.
    EXPECT_EQ(standing.Lines(Request("MO-01 ")),
              (QStringList{"[1,6,UA3]", "CW,,Cfm,Cfm.,", "SSB,,,,Wkd", "[1,5,MO-01]", "CW,,Cfm,Wkd.,", "SSB,,,,Auto"}))
        << "LoTW does not count for the districts, an auto credit does";
    EXPECT_EQ(standing.Lines(Request("")), (QStringList{"[1,6,UA3]", "CW,,Cfm,Cfm.,", "SSB,,,,Wkd", "[0,5,]"}));
    EXPECT_EQ(standing.Lines(Request("MO-99")), (QStringList{"[1,6,UA3]", "CW,,Cfm,Cfm.,", "SSB,,,,Wkd"}))
        << "a value that is no item of the award";
    EXPECT_EQ(standing.Lines(Request("MO-01", "DL")), (QStringList{"[1,6,UA3]", "CW,,Cfm,Cfm.,", "SSB,,,,Wkd"}))
        << "a territory outside the award";
    EXPECT_EQ(standing.Lines(Request("MO'-01")).mid(3, 1), QStringList{"[1,5,MO-01]"}) << "quotes are dropped";
}

TEST_F(AwardStandingTest, FortyFiveLogsAreCountedAndFortySixRefused) {
    const SqlExecutor& logs = fixture_.Logs();
    for (int i = 1; i < 45; ++i) {
        const QString table = QStringLiteral("Log_2023010112%1").arg(i, 4, 10, QChar('0'));
        logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES (:t, :t, 'UA3AAA', 'Main')",
                  {{"t", table}});
        fixture_.Module().CreateLogTable(table, "Main");
    }
    const AwardStanding standing(fixture_.Logs().Handle());
    EXPECT_EQ(standing.Lines(Request("MO-02")).first(), "[1,6,UA3]");
    logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES ('x', 'Log_20220101000000', "
              "'UA3AAA', 'Main')");
    EXPECT_EQ(standing.Lines(Request("MO-02")), QStringList{"[2,6,UA3]"});
}

TEST_F(AwardStandingTest, OfTwoRequestsInARowOnlyTheSecondIsReported) {
    TDownloadStatisticHread worker(DatabaseConnections::FilePath(DatabaseConnections::File::Logs),
                                   DatabaseConnections::FilePath(DatabaseConnections::File::Awards));
    QSignalSpy done(&worker, &TDownloadStatisticHread::StatisticDone);
    const qint64 first = worker.Start(Request("MO-01"));
    const qint64 second = worker.Start(Request(""));
    ASSERT_GT(second, first);
    ASSERT_TRUE(done.wait(20000));
    // The first result, had it been computed, was queued before the second.
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toLongLong(), second);
    EXPECT_EQ(done.at(0).at(1).toStringList().last(), "[0,5,]");
}
