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

// Positions of the published conversion examples and their squares.
TEST(MaidenheadLocator, LocatorOfAPosition) {
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        int length;
        const char* locator;
    };
    const Case cases[] = {
        {"Munich", 48.14666, 11.60833, 6, "JN58TD"},
        {"Montevideo", -34.91, -56.21166, 6, "GF15VC"},
        {"Washington", 38.92, -77.065, 6, "FM18LW"},
        {"Wellington", -41.28333, 174.745, 6, "RE78IR"},
        {"Newington", 41.714775, -72.727260, 6, "FN31PR"},
        {"Palo Alto", 37.413708, -122.1073236, 6, "CM87WJ"},
        {"Newington, square", 41.714775, -72.727260, 4, "FN31"},
        {"Newington, extended square", 41.714775, -72.727260, 8, "FN31PR21"},
        {"Munich, extended square", 48.14666, 11.60833, 8, "JN58TD25"},
        {"field only", 48.14666, 11.60833, 2, "JN"},
        {"odd length rounds down", 48.14666, 11.60833, 5, "JN58"},
        {"too long gives eight", 48.14666, 11.60833, 12, "JN58TD25"},
        {"south-west corner of the grid", -90.0, -180.0, 6, "AA00AA"},
        {"the North Pole in the last row", 90.0, 0.0, 6, "JR09AX"},
        {"the antimeridian is its west side", 0.0, 180.0, 6, "AJ00AA"},
        {"longitude round the globe", 48.14666, 371.60833, 6, "JN58TD"},
        {"latitude beyond the pole clamped", 95.0, 0.0, 4, "JR09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaidenheadLocator::FromPosition({c.latitude, c.longitude}, c.length).toStdString(),
                  std::string(c.locator))
            << c.name;
}

TEST(MaidenheadLocator, CentreAndLocatorRoundTrip) {
    for (const char* locator : {"JN58TD", "FN31PR", "AA00AA", "RR99XX", "KO85TS42", "QF56", "RE78IR92"}) {
        const QString text = QString::fromLatin1(locator);
        const auto centre = MaidenheadLocator::Centre(text);
        ASSERT_TRUE(centre) << locator;
        EXPECT_EQ(MaidenheadLocator::FromPosition(*centre, static_cast<int>(text.size())), text) << locator;
    }
}

TEST(MaidenheadLocator, LengthOfTheValidStart) {
    const std::pair<const char*, int> cases[] = {
        {"JN58td", 6}, {" JN58TD42 ", 8}, {"JN58TD4", 6}, {"JN58", 4},   {"ABCDEF", 2},
        {"JN5", 2},    {"SS00", 0},       {"", 0},        {"JN58YY", 4}, {"JN58TD42AB", 8},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(MaidenheadLocator::ValidLength(QString::fromLatin1(text)), length) << text;
}
