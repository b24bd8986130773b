/*
 * Feeds two tables of cases to the functions that choose the start values: the operator's
 * position, taken from a locator, the log row or the territory found, and the language number that
 * belongs to a keyboard layout name. Each row stands alone and prints its name or layout when it
 * fails.
 */
#include "logbook/HomePosition.h"
#include "app/KeyboardLanguage.h"

#include <gtest/gtest.h>

TEST(HomePosition, LocatorThenLogRowThenOwnTerritory) {
    TFindTerritory territory;
    territory.Latitude = 55.75;
    territory.Longitude = 37.62;
    struct Case {
        const char* name;
        double rowLatitude;
        double rowLongitude; // stored west positive
        const char* grid;
        bool territoryFound;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"no position, no locator: the territory", 0.0, 0.0, "", true, 55.75, 37.62},
        {"no position, territory unknown", 0.0, 0.0, "", false, 0.0, 0.0},
        {"row position, west-positive longitude negated", 48.5, -35.0, "", true, 48.5, 35.0},
        {"west of Greenwich", 40.0, 74.0, "", true, 40.0, -74.0},
        {"latitude alone counts as a position", 10.0, 0.0, "", true, 10.0, -0.0},
        {"four-character locator wins over the row", 48.5, -35.0, "JN58", true, 48.5, 11.0},
        {"six-character locator wins over the territory", 0.0, 0.0, "KO85ts", true, 55.7708333, 37.625},
        {"three characters are not a locator", 48.5, -35.0, "JN5", true, 48.5, 35.0},
        {"blanks do not count towards the length", 48.5, -35.0, " JN ", true, 48.5, 35.0},
        {"an unreadable locator keeps the row", 48.5, -35.0, "12345", true, 48.5, 35.0},
    };
    for (const Case& c : cases) {
        // An empty optional stands for a call whose territory is unknown; with no row position and
        // no locator the result is then 0, 0.
        const std::optional<TFindTerritory> own =
            c.territoryFound ? std::optional<TFindTerritory>(territory) : std::nullopt;
        const HomePosition home =
            HomePosition::FromLogRow(c.rowLatitude, c.rowLongitude, QString::fromLatin1(c.grid), own);
        // A locator gives the centre of its square. JN58 is 40 + 8 + 0.5 = 48.5 north and 10 + 1 =
        // 11 east, so in that case only the longitude tells the locator from the row. The
        // six-character latitude is rounded to seven decimals, hence the tolerance.
        EXPECT_NEAR(home.Latitude, c.latitude, 1e-6) << c.name;
        EXPECT_NEAR(home.Longitude, c.longitude, 1e-6) << c.name;
    }
}

TEST(KeyboardLanguage, FirstStartLanguageFollowsTheLayout) {
    // A variant in brackets must not change the choice: "ru(phonetic)" gives 1 as "ru" does. A
    // layout without a language of its own, and an empty name, give 0.
    const std::pair<const char*, int> cases[] = {
        {"ru", 1}, {"ua", 1}, {"by", 1}, {"kz", 1}, {"es", 2}, {"cz", 3}, {"pl", 4},
        {"bg", 6}, {"pt", 7}, {"it", 8}, {"us", 0}, {"de", 0}, {"", 0},   {"ru(phonetic)", 1},
    };
    for (const auto& [layout, language] : cases)
        EXPECT_EQ(KeyboardLanguage::LanguageForLayout(QString::fromLatin1(layout)), language) << layout;
}
