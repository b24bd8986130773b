/*
 * Checks TerritoryFinder against the shipped country, province and unique-call tables. The tests
 * build a finder through MakeFinder, hand it a call and a date, and read the answer from a
 * TFindTerritory record that the caller supplies. The return value says whether an entity was
 * found; a refused call must leave the preset fields of the record alone. Date and daylight state
 * are fixed by the tests, so the results don't depend on when they run.
 */
#include "reference/TerritoryFinder.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// One expected answer: the call and the date asked go in, the other fields are compared with the
// record. Zones are text because their leading zero counts, as in "03".
struct RealCall {
    const char* Call;
    QDate Date;
    const char* Country;
    int DXCC;
    const char* CQ;
    const char* ITU;
    const char* Continent;
};

// The list {"JA", "4L"} names the prefixes that get no daylight hour. The flag is captured by
// value, so the source stays valid after this function has returned the finder.
TerritoryFinder MakeFinder(bool daylight = false) {
    const auto& t = ShippedTables::Get();
    TerritoryFinder finder(t.Countries, t.Provinces, t.UniqueCalls, {"JA", "4L"});
    finder.SetDaylightSource([daylight] { return daylight; });
    return finder;
}

const QDate kToday(2023, 6, 1);

} // namespace

TEST(TerritoryFinder, RealCallsResolveToTheirEntity) {
    TestEnvironment env;
    const RealCall cases[] = {
        // plain calls and operating suffixes stay with the home entity
        {"DL1ABC", kToday, "Fed. Rep. of Germany", 230, "14", "28", "EU"},
        {"DL1ABC/P", kToday, "Fed. Rep. of Germany", 230, "14", "28", "EU"},
        {"DL1ABC/M", kToday, "Fed. Rep. of Germany", 230, "14", "28", "EU"},
        {"DL1ABC/QRP", kToday, "Fed. Rep. of Germany", 230, "14", "28", "EU"},
        {"KL7ABC", kToday, "Alaska", 6, "01", "01", "NA"},
        {"VK9XX", kToday, "Christmas Island", 35, "29", "54", "OC"},
        // portable prefixes win, before or after the home call
        {"KH6/W1AW", kToday, "Hawaii", 110, "31", "61", "OC"},
        {"W1AW/KH6", kToday, "Hawaii", 110, "31", "61", "OC"},
        {"VP2E/K1ABC", kToday, "Anguilla", 12, "08", "11", "NA"},
        // call areas with zones of their own
        {"W6ABC", kToday, "USA - CA", 291, "03", "06", "NA"},
        {"JA1ABC", kToday, "Japan (Kanto)", 339, "25", "45", "AS"},
        // whole-call exceptions of the country file
        {"4U1VIC", kToday, "Vienna Intl Ctr", 206, "15", "28", "EU"},
        {"3D2CR", kToday, "Conway Reef", 489, "32", "56", "OC"},
        // deleted entities answer inside their period only
        {"DL1ABC", QDate(1970, 1, 1), "Germany", 81, "14", "28", "EU"},
        {"Y21ABC", QDate(1985, 1, 1), "German Democratic Republic", 229, "14", "28", "EU"},
        {"Y21ABC", QDate(2000, 1, 1), "Fed. Rep. of Germany", 230, "14", "28", "EU"},
        {"OK1ABC", QDate(1992, 12, 31), "Czechoslovakia", 218, "15", "28", "EU"}, // last day is valid all day
        {"9M2ABC", QDate(1960, 1, 1), "Malaya", 155, "28", "54", "AS"},
        {"9M2ABC", kToday, "West Malaysia", 299, "28", "54", "AS"},
    };
    const TerritoryFinder finder = MakeFinder();
    for (const RealCall& c : cases) {
        SCOPED_TRACE(std::string(c.Call) + " on " + c.Date.toString(Qt::ISODate).toStdString());
        // A new record for each row, so that no field left by the row before can satisfy a check.
        TFindTerritory r;
        ASSERT_TRUE(finder.FindTerritory(c.Call, c.Date, r));
        EXPECT_EQ(r.Country.toStdString(), c.Country);
        EXPECT_EQ(r.DXCC, c.DXCC);
        EXPECT_EQ(r.CQZone.toStdString(), c.CQ);
        EXPECT_EQ(r.ITUZone.toStdString(), c.ITU);
        EXPECT_EQ(r.Continent.toStdString(), c.Continent);
    }
    // The other side of the boundary in the table: 31 December 1992 still gives 218, one day later
    // the same call gives 503.
    TFindTerritory czech;
    ASSERT_TRUE(finder.FindTerritory("OK1ABC", QDate(1993, 1, 1), czech));
    EXPECT_EQ(czech.DXCC, 503);
}

TEST(TerritoryFinder, RefusesMaritimeMobileAndNonCallsLeavingTheRecord) {
    TestEnvironment env;
    const TerritoryFinder finder = MakeFinder();
    for (const char* call : {"DL1ABC/MM", "DL1ABC MM", "DL1ABC/AM", "DL1ABC/P/AM", "DL1-ABC", "/DL1ABC",
                             "DL1ABC//P", "DL1ABC/3/5"}) {
        SCOPED_TRACE(call);
        TFindTerritory r;
        // Values a new record would not be expected to hold, so that a refusal which resets or
        // fills the record shows up.
        r.QSL = "kept";
        r.TimeDiff = 5;
        EXPECT_FALSE(finder.FindTerritory(call, kToday, r));
        EXPECT_EQ(r.QSL, "kept");
        EXPECT_EQ(r.TimeDiff, 5);
        EXPECT_TRUE(r.Country.isEmpty());
    }
    // Only parts after the first count, and only in capitals.
    TFindTerritory first;
    EXPECT_TRUE(finder.FindTerritory("MM/DL1ABC", kToday, first));
    TFindTerritory lower;
    EXPECT_TRUE(finder.FindTerritory("DL1ABC/mm", kToday, lower));
}

TEST(TerritoryFinder, SingleLetterIsPaddedWithZero) {
    TestEnvironment env;
    TFindTerritory r;
    // "K" alone is looked up as "K0", and the record returns the padded call, not the one typed.
    ASSERT_TRUE(MakeFinder().FindTerritory("K", kToday, r));
    EXPECT_EQ(r.DXCC, 291);
    EXPECT_EQ(r.Callsign, "K0");
}

TEST(TerritoryFinder, DaylightHourExceptForNoDstPrefixes) {
    TestEnvironment env;
    // Germany's offset of 1 becomes 2 with daylight on, while Japan stays at 9 because "JA" is in
    // the finder's exception list. The winter finder below shows the 1 without the extra hour.
    const TerritoryFinder summer = MakeFinder(true);
    TFindTerritory germany;
    ASSERT_TRUE(summer.FindTerritory("DL1ABC", kToday, germany));
    EXPECT_DOUBLE_EQ(germany.TimeDiff, 2.0);
    TFindTerritory japan;
    ASSERT_TRUE(summer.FindTerritory("JA1ABC", kToday, japan));
    EXPECT_DOUBLE_EQ(japan.TimeDiff, 9.0);
    // Nothing found: the caller's offset gets no extra hour.
    TFindTerritory none;
    none.TimeDiff = 3;
    EXPECT_FALSE(summer.FindTerritory("DL1ABC/MM", kToday, none));
    EXPECT_DOUBLE_EQ(none.TimeDiff, 3.0);
    const TerritoryFinder winter = MakeFinder(false);
    TFindTerritory germanyWinter;
    ASSERT_TRUE(winter.FindTerritory("DL1ABC", kToday, germanyWinter));
    EXPECT_DOUBLE_EQ(germanyWinter.TimeDiff, 1.0);
}
