/*
 * Checks that WorkedRangeStations returns one station for each main prefix, the newest contact
 * within a date range. SetUp writes six contacts through LogTableWriter, and Calls() reduces each
 * result to "call@date" for comparison.
 */
#include "data/log/WorkedRangeStations.h"
#include "AdmLogFixture.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

class WorkedRangeStationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogTableWriter writer(fixture.Logs(), fixture.Table());
        // Three DL contacts are entered out of date order, so neither the first nor the last one
        // written is the newest: DL2BB of 9 March is.
        const struct {
            const char* Call;
            QDate Date;
            const char* Grid;
            const char* Prefix;
        } contacts[] = {
            {"DL1AA", QDate(2024, 1, 5), "JO62QM", "DL"}, {"DL2BB", QDate(2024, 3, 9), "", "DL"},
            {"DL3CC", QDate(2024, 2, 1), "JO31", "DL"},   {"F5XY", QDate(2024, 1, 2), "", "F"},
            {"JA1ZZ", QDate(2023, 12, 31), "PM95", "JA"}, {"K1ABC", QDate(2024, 3, 10), "FN42", "K"},
        };
        for (const auto& c : contacts) {
            QsoRecord qso;
            qso.CallSign = c.Call;
            qso.QSODate = c.Date;
            qso.QSOTime = "12:00";
            qso.Grid = c.Grid;
            qso.MainPrefix = c.Prefix;
            writer.Insert(qso);
        }
    }
    QStringList Calls(const QDate& from, const QDate& to) const {
        QStringList calls;
        for (const WorkedRangeStation& station :
             WorkedRangeStations(fixture.Logs(), fixture.Table(), from, to))
            calls << station.Callsign + "@" + station.QSODate.toString(Qt::ISODate);
        return calls;
    }

    AdmLogFixture fixture;
};

} // namespace

TEST_F(WorkedRangeStationsTest, NewestContactOfEachMainPrefixWithinTheDates) {
    // Null dates leave the range open at both ends.
    EXPECT_EQ(Calls({}, {}),
              QStringList({"DL2BB@2024-03-09", "F5XY@2024-01-02", "JA1ZZ@2023-12-31", "K1ABC@2024-03-10"}));
    // Both dates bound the range, and a bound day counts.
    EXPECT_EQ(Calls(QDate(2024, 1, 2), QDate(2024, 2, 1)),
              QStringList({"DL3CC@2024-02-01", "F5XY@2024-01-02"}));
    // Only the first date: from it on; only the last: everything.
    EXPECT_EQ(Calls(QDate(2024, 3, 1), {}), QStringList({"DL2BB@2024-03-09", "K1ABC@2024-03-10"}));
    // A last date given alone is ignored: applied as a limit, 1 January 2024 would leave just
    // JA1ZZ, but all four prefixes come back.
    EXPECT_EQ(Calls({}, QDate(2024, 1, 1)).size(), 4);
    // In a range of one day the older DL1AA wins its prefix, so the dates are applied before the
    // newest contact is chosen.
    const std::vector<WorkedRangeStation> one =
        WorkedRangeStations(fixture.Logs(), fixture.Table(), QDate(2024, 1, 5), QDate(2024, 1, 5));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Grid, "JO62QM");
    EXPECT_EQ(one[0].Prefix, "DL");
}

TEST_F(WorkedRangeStationsTest, OnlyListedLogsAreRead) {
    // A table name cannot be bound as an SQL parameter, so it must match a listed log; this one
    // carries a second statement and is refused.
    EXPECT_THROW(WorkedRangeStations(fixture.Logs(), "Log_20240101120000; DROP TABLE Aconfig", {}, {}),
                 DatabaseError);
}
