#include "core/GreatCircle.h"
#include "core/MaidenheadLocator.h"

#include <gtest/gtest.h>

namespace {

GeoPosition Centre(const char* locator) {
    const auto centre = MaidenheadLocator::Centre(QString::fromLatin1(locator));
    EXPECT_TRUE(centre) << locator;
    return centre.value_or(GeoPosition{});
}

} // namespace

// Distances on the mean Earth radius of 6371 km, to the kilometre; Hamlib's
// qrb (radius 6371.2 km, whole degrees) agrees with every row within 1 km and 1 degree.
TEST(GreatCircle, DistanceAndBearingBetweenLocators) {
    struct Case {
        const char* from;
        const char* to;
        double km;
        double bearing;
    };
    const Case cases[] = {
        {"JN58td", "FN31pr", 6336, 297.7},   // Munich to Newington
        {"FN31pr", "JN58td", 6336, 52.4},    // and back: not the opposite bearing
        {"KO85ts", "QF56od", 14494.5, 92.9}, // Moscow to Sydney
        {"FN31pr", "PM95vq", 10793, 333.9},  // Newington to Tokyo, over the pole region
        {"IO91wm", "RE78ir", 18809, 21.1},   // London to Wellington, near the antipode
        {"RE78ir", "IO91wm", 18809, 342.7},
        {"GF15vc", "JN58td", 11418, 39.3}, // Montevideo to Munich, across the equator
        {"CM87wj", "BL11bh", 3867, 252.6}, // Palo Alto to Honolulu
        {"KO85ts", "KO85ts", 0, 0.0},      // the same square
    };
    for (const Case& c : cases) {
        const GreatCircle::Path path = GreatCircle::Between(Centre(c.from), Centre(c.to));
        EXPECT_NEAR(path.DistanceKm, c.km, 1.0) << c.from << " " << c.to;
        EXPECT_NEAR(path.Bearing, c.bearing, 0.5) << c.from << " " << c.to;
        EXPECT_NEAR(path.LongPathDistanceKm, GreatCircle::CircumferenceKm - c.km, 1.0)
            << c.from << " " << c.to;
        EXPECT_NEAR(path.DistanceKm + path.LongPathDistanceKm, 40030.2, 0.1);
    }
}

TEST(GreatCircle, EdgesOfTheGlobe) {
    struct Case {
        const char* name;
        GeoPosition from;
        GeoPosition to;
        double km;
        double bearing;
    };
    const Case cases[] = {
        {"across the date line eastwards", {0.0, 179.5}, {0.0, -179.5}, 111.2, 90.0},
        {"across the date line westwards", {0.0, -179.5}, {0.0, 179.5}, 111.2, 270.0},
        {"over the North Pole", {89.0, 0.0}, {89.0, 180.0}, 222.4, 0.0},
        {"over the South Pole", {-89.0, 0.0}, {-89.0, 180.0}, 222.4, 180.0},
        {"to the North Pole", {45.0, 10.0}, {90.0, 0.0}, 5003.8, 0.0},
        {"to the South Pole", {45.0, 10.0}, {-90.0, 0.0}, 15011.3, 180.0},
        {"from the North Pole every way is south", {90.0, 0.0}, {45.0, 90.0}, 5003.8, 180.0},
        {"from the South Pole every way is north", {-90.0, 0.0}, {45.0, -90.0}, 15011.3, 0.0},
        {"pole to pole", {90.0, 0.0}, {-90.0, 0.0}, 20015.1, 180.0},
        {"antipodes on the equator", {0.0, 0.0}, {0.0, 180.0}, 20015.1, 0.0},
        {"antipodes off the equator", {48.0, 11.0}, {-48.0, -169.0}, 20015.1, 0.0},
        {"one point", {55.75, 37.62}, {55.75, 37.62}, 0.0, 0.0},
        {"longitudes given round the globe", {0.0, 370.0}, {0.0, 20.0}, 1111.9, 90.0},
    };
    for (const Case& c : cases) {
        const GreatCircle::Path path = GreatCircle::Between(c.from, c.to);
        EXPECT_NEAR(path.DistanceKm, c.km, 0.1) << c.name;
        EXPECT_NEAR(path.Bearing, c.bearing, 0.01) << c.name;
        EXPECT_GE(path.Bearing, 0.0) << c.name;
        EXPECT_LT(path.Bearing, 360.0) << c.name;
    }
    // A metre apart keeps its precision.
    EXPECT_NEAR(GreatCircle::DistanceKm({55.75, 37.62}, {55.75001, 37.62}) * 1000.0, 1.112, 0.001);
}

TEST(GreatCircle, LongPathBearingIsTheOppositeWay) {
    const std::pair<double, double> cases[] = {
        {0.0, 180.0}, {90.0, 270.0}, {179.9, 359.9}, {180.0, 0.0}, {297.7, 117.7}, {359.9, 179.9},
    };
    for (const auto& [shortPath, longPath] : cases)
        EXPECT_DOUBLE_EQ(GreatCircle::LongPathBearing(shortPath), longPath) << shortPath;
}
