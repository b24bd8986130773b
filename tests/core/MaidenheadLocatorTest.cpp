#include "core/MaidenheadLocator.h"

#include <gtest/gtest.h>

TEST(MaidenheadLocator, CentreOfTheSmallestSquareNamed) {
    struct Case {
        const char* locator;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"KO85", 55.5, 37.0},                 // square
        {"ko85ts", 55.7708333, 37.625},       // subsquare, any case
        {"KO85TS42", 55.7604167, 37.6208333}, // extended square
        {"JN58", 48.5, 11.0},
        {"FN31pr", 41.7291667, -72.7083333},   // west and north
        {"QF56", -33.5, 151.0},                // south and east
        {"AA00aa", -89.9791667, -179.9583333}, // first of all squares
        {"RR99xx", 89.9791667, 179.9583333},   // last of all squares
        {"KO", 55.0, 30.0},                    // field only
        {"  KO85  ", 55.5, 37.0},              // blanks around
        {"KO85t", 55.5, 37.0},                 // a trailing odd character is left out
        {"KO8X", 55.0, 30.0},                  // a broken square keeps the field
    };
    for (const Case& c : cases) {
        const auto centre = MaidenheadLocator::Centre(QString::fromLatin1(c.locator));
        ASSERT_TRUE(centre) << c.locator;
        EXPECT_NEAR(centre->Latitude, c.latitude, 1e-6) << c.locator;
        EXPECT_NEAR(centre->Longitude, c.longitude, 1e-6) << c.locator;
    }
}

TEST(MaidenheadLocator, TextsThatNameNoFieldGiveNothing) {
    for (const char* text : {"", "K", "SS00", "12AB", "K1"})
        EXPECT_FALSE(MaidenheadLocator::Centre(QString::fromLatin1(text))) << text;
}
