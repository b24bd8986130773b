#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "reference/TerritoryFinder.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2023, 6, 1);

// The territory look-up over the shipped tables, without daylight saving.
TerritoryFinder ShippedFinder() {
    const auto& t = ShippedTables::Get();
    TerritoryFinder finder(t.Countries, t.Provinces, t.UniqueCalls, {});
    finder.SetDaylightSource([] { return false; });
    return finder;
}

} // namespace

TEST(ProvinceTable, RealSubdivisionsWithTheirDates) {
    TestEnvironment env;
    const auto& t = ShippedTables::Get();
    const TerritoryFinder finder(t.Countries, t.Provinces, t.UniqueCalls, {});
    struct Case {
        const char* Call;
        QDate Date;
        const char* Province;
        int DXCC;
        const char* CQ;
        const char* ITU;
    };
    const Case cases[] = {
        {"VE3ABC", QDate(2023, 6, 1), "Canada, Ontario (ON)", 1, "04", "04"},
        {"SP9ABC", QDate(2023, 6, 1), "Poland, Krakow", 269, "15", "28"},
        {"W6ABC", QDate(2023, 6, 1), "USA - CA", 291, "03", "06"},
        // Perm was listed under Asiatic Russia until 20 January 2010, that day included.
        {"UA9FAA", QDate(2005, 1, 1), "Russia (Asiatic), Permskaya oblast' (PM)", 15, "17", "30"},
        {"UA9FAA", QDate(2010, 1, 20), "Russia (Asiatic), Permskaya oblast' (PM)", 15, "17", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call);
        TFindTerritory r;
        ASSERT_TRUE(finder.FindProvinceByCallsign(c.Call, c.Date, r));
        EXPECT_EQ(r.Country.toStdString(), c.Province);
        EXPECT_EQ(r.DXCC, c.DXCC);
        EXPECT_EQ(r.CQZone.toStdString(), c.CQ);
        EXPECT_EQ(r.ITUZone.toStdString(), c.ITU);
        EXPECT_EQ(r.Status, "Active");
    }
    // After its end date the Perm row no longer answers.
    TFindTerritory later;
    if (finder.FindProvinceByCallsign("UA9FAA", QDate(2010, 1, 21), later)) {
        EXPECT_NE(later.Country, "Russia (Asiatic), Permskaya oblast' (PM)");
    }
}

TEST(ProvinceTable, ExactPrefixAnswersWithTheEntryPrefix) {
    TestEnvironment env;
    const auto& t = ShippedTables::Get();
    TFindTerritory r;
    ASSERT_TRUE(t.Provinces.FindProvinceByPrefix("VE3", QDate(2023, 6, 1), r));
    EXPECT_EQ(r.Callsign, "VE3");
    EXPECT_EQ(r.Prefix, "VE3");
    EXPECT_EQ(r.ARRLPrefix, "VE");
    EXPECT_FALSE(t.Provinces.FindProvinceByPrefix("NOSUCH", QDate(2023, 6, 1), r));
}

// The province finders answer first, so a neighbour's subdivision masks must
// leave these prefixes alone: China's B[A-LR-Z] next to Taiwan, Moscow's R2
// next to Kaliningrad, Japan's J[B-S] next to Ogasawara.
TEST(ProvinceTable, NeighboursKeepTheirOwnPrefixes) {
    TestEnvironment env;
    const TerritoryFinder finder = ShippedFinder();
    const struct {
        const char* Call;
        int DXCC;
    } cases[] = {
        {"BV2KI", 386},  {"BU2AD", 386},  {"BX2AB", 386}, {"BW2NT", 386}, // Taiwan
        {"R2FBQ", 126},  {"R2KMO", 126},                                  // Kaliningrad
        {"JD1BQP", 192}, {"JD1ZZZ", 192},                                 // Ogasawara
        {"BY1AA", 318},  {"R2DA", 54},    {"JA1AA", 339},                 // and the neighbours keep theirs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        TFindTerritory r;
        ASSERT_TRUE(finder.FindTerritory(c.Call, kToday, r));
        EXPECT_EQ(r.DXCC, c.DXCC);
        TFindTerritory province;
        if (finder.FindProvinceByCallsign(c.Call, kToday, province)) {
            EXPECT_EQ(province.DXCC, c.DXCC);
        }
    }
}

// Where one subdivision's masks hold another's (Nova Scotia's V[X-Y]1 holds
// Yukon's VY1), the narrower decides; a short call ("RA9WU") reaches its
// oblast, not the generic Ural and Siberia row; zones the country file gives
// a prefix of its own win (Nunavut, Sulawesi, Heilongjiang).
TEST(ProvinceTable, NarrowerMasksAndTheCountryFilesZonesDecide) {
    TestEnvironment env;
    const TerritoryFinder finder = ShippedFinder();
    const struct {
        const char* Call;
        const char* Province;
        const char* CQ;
        const char* ITU;
    } cases[] = {
        {"VY1JA", "Canada, Yukon (YU)", "01", "02"},
        {"W1AW/VY1", "Canada, Yukon (YU)", "01", "02"},
        {"VY2ABC", "Canada, Prince Edward Isl. (PEI)", "05", "09"},
        {"VY0ABC", "Canada, Nunavut (NU)", "02", "04"},
        {"K6ANP/VO2", "Canada, Labrador (LAB)", "02", "09"},
        {"VE1ABC", "Canada, Nova Scotia (NS)", "05", "09"},
        {"VE2ABC", "Canada, Quebec (QU)", "05", "04"},
        {"RA9WU", "Russia (Asiatic), Respublika Bashkortostan (BA)", "16", "30"},
        {"UA9OE", "Russia (Asiatic), Novosibirskaya oblast' (NS)", "18", "31"},
        {"UA8S", "Russia (Asiatic), Orenburgskaya oblast' (OB)", "16", "30"},
        {"YB8ABC", "Indonesia, South Sulawesi (Celebes)", "28", "54"},
        {"BG2AAA", "China, Hei Long Jiang (Harbin City)", "24", "33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Call);
        TFindTerritory r;
        ASSERT_TRUE(finder.FindTerritory(c.Call, kToday, r));
        EXPECT_EQ(r.Country.toStdString(), c.Province);
        EXPECT_EQ(r.CQZone.toStdString(), c.CQ);
        EXPECT_EQ(r.ITUZone.toStdString(), c.ITU);
    }
}

TEST(ProvinceTable, ShippedTablesHoldTwoLetterContinentCodes) {
    TestEnvironment env;
    const QStringList codes = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    const auto& t = ShippedTables::Get();
    for (const auto& e : t.Countries.Entries())
        EXPECT_TRUE(codes.contains(e.Continent))
            << e.Country.toStdString() << ": " << e.Continent.toStdString();
    for (const auto& e : t.Provinces.Entries())
        EXPECT_TRUE(codes.contains(e.Continent))
            << e.Country.toStdString() << ": " << e.Continent.toStdString();
    for (const auto& u : t.UniqueCalls.Calls())
        EXPECT_TRUE(codes.contains(u.Continent))
            << u.Callsign.toStdString() << ": " << u.Continent.toStdString();
}
