/*
 * Checks where a DX station is placed on the map and how the path to it is computed and written
 * out. A grid of at least subsquare precision replaces the position of the territory, any other
 * grid leaves the territory in place, and the path from the own station runs to whichever was
 * chosen. The text functions take plain numbers, so they are tested apart from the geometry.
 */
#include "lookup/DxPosition.h"
#include "core/MaidenheadLocator.h"

#include <gtest/gtest.h>

TEST(DxPosition, TheLocatorDecidesWhenItNamesASubsquare) {
    const GeoPosition territory{51.0, 10.0}; // Germany
    const GeoPosition munich = *MaidenheadLocator::Centre("JN58TD");
    struct Case {
        const char* grid;
        GeoPosition shown;
    };
    const Case cases[] = {
        {"", territory},
        {"JN58", territory},                                  // a square is not enough
        {"JN58TD", munich},                                   // a subsquare
        {"jn58td", munich},                                   // in any case
        {"JN58TD25", *MaidenheadLocator::Centre("JN58TD25")}, // an extended square, more closely
        {"ABCDEF", territory},                                // six characters that are no locator
        {"JN58T ", territory},                                // six characters with a blank
        {" JN58TD", munich},                                  // a blank in front
    };
    for (const Case& c : cases) {
        const GeoPosition shown = DxPosition::ShownPosition(territory, QString::fromLatin1(c.grid));
        EXPECT_DOUBLE_EQ(shown.Latitude, c.shown.Latitude) << c.grid;
        EXPECT_DOUBLE_EQ(shown.Longitude, c.shown.Longitude) << c.grid;
    }
}

TEST(DxPosition, PathFromTheStationToTheShownPosition) {
    const GeoPosition newington = *MaidenheadLocator::Centre("FN31PR");
    const DxPosition::View view = DxPosition::Show(newington, {51.0, 10.0}, "JN58TD");
    EXPECT_NEAR(view.DistanceKm, 6336, 1.0);
    EXPECT_NEAR(view.AzimuthShort, 52.4, 0.1);
    EXPECT_NEAR(view.AzimuthLong, 232.4, 0.1);
    EXPECT_EQ(view.DxAzimuth, 52);
    EXPECT_EQ(DxPosition::AzimuthText(view.AzimuthShort, view.AzimuthLong), "52/232");

    // Westwards the long path is the short bearing less 180.
    const DxPosition::View back = DxPosition::Show(*MaidenheadLocator::Centre("JN58TD"), newington, "");
    // The empty grid leaves the given position in force, so this is the first path walked
    // backwards.
    EXPECT_NEAR(back.AzimuthShort, 297.7, 0.1);
    EXPECT_NEAR(back.AzimuthLong, 117.7, 0.1);
    // DxAzimuth is cut to whole degrees, 297.7 giving 297, whereas AzimuthText rounds: 297.66
    // gives 298.
    EXPECT_EQ(back.DxAzimuth, 297);
}

TEST(DxPosition, PanelTexts) {
    EXPECT_EQ(DxPosition::LatitudeText(48.1458333), "48.15`N");
    EXPECT_EQ(DxPosition::LatitudeText(-33.854), "33.85`S");
    // Zero belongs to no hemisphere, so it is written without letter and decimals.
    EXPECT_EQ(DxPosition::LatitudeText(0.0), "0");
    EXPECT_EQ(DxPosition::LongitudeText(-72.708), "72.71`W");
    EXPECT_EQ(DxPosition::LongitudeText(151.2), "151.20`E");
    EXPECT_EQ(DxPosition::LongitudeText(0.0), "0");
    // Kilometres are rounded to two decimals and a blank parts the thousands, so 6335.784 gives "6
    // 335.78km"; below 1000 there is no blank.
    EXPECT_EQ(DxPosition::DistanceText(6335.784), "6 335.78km");
    EXPECT_EQ(DxPosition::DistanceText(18809.2), "18 809.20km");
    EXPECT_EQ(DxPosition::DistanceText(336.0), "336.00km");
    EXPECT_EQ(DxPosition::DistanceText(0.0), "0.00km");
    EXPECT_EQ(DxPosition::AzimuthText(297.66, 117.66), "298/118");
    EXPECT_EQ(DxPosition::AzimuthHint(0.2, 180.2), "[ Az 0/180]");
}
