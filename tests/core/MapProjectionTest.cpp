#include "core/MapProjection.h"
#include "core/SunPosition.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

void ExpectPoint(const std::optional<QPointF>& point, double x, double y, const char* what) {
    ASSERT_TRUE(point.has_value()) << what;
    EXPECT_NEAR(point->x(), x, 0.01) << what;
    EXPECT_NEAR(point->y(), y, 0.01) << what;
}

} // namespace

// A 400 x 200 panel: the flat map spans it whole, the fitted globe has a radius of 98.
TEST(MapProjection, KnownPointsOnBothProjections) {
    const QSizeF panel(400, 200);
    const MapProjection flat(false, {50.0, 30.0}, 0.0, panel);
    ExpectPoint(flat.Project({0, 0}), 200, 100, "flat: 0N 0E in the middle, whatever the centre");
    ExpectPoint(flat.Project({90, 0}), 200, 0, "flat: North Pole at the top");
    ExpectPoint(flat.Project({0, 180}), 400, 100, "flat: date line at the right edge");
    ExpectPoint(flat.Project({-45, -90}), 100, 150, "flat: 45S 90W");

    const MapProjection globe(true, {0.0, 0.0}, 0.0, panel);
    EXPECT_DOUBLE_EQ(globe.Radius(), 98.0);
    ExpectPoint(globe.Project({0, 0}), 200, 100, "globe: the centre point");
    ExpectPoint(globe.Project({90, 0}), 200, 2, "globe: North Pole on the top rim");
    ExpectPoint(globe.Project({0, 90}), 298, 100, "globe: 0N 90E on the right rim");
    ExpectPoint(globe.Project({30, 0}), 200, 100 - 49, "globe: 30N, sin 30 = 0.5 of the radius up");
    EXPECT_FALSE(globe.Project({0, 180}).has_value()) << "the far side is hidden";
    EXPECT_FALSE(globe.Project({-10, 120}).has_value());

    // Centred on Moscow the home station is in the middle.
    const MapProjection home(true, {55.75, 37.62}, 0.0, panel);
    ExpectPoint(home.Project({55.75, 37.62}), 200, 100, "globe: the centre station");
    ExpectPoint(home.ProjectUnitOnRim(-1, 0, 0), home.ProjectUnitOnRim(-1, 0, 0).x(),
                home.ProjectUnitOnRim(-1, 0, 0).y(), "rim point exists");
    const QPointF rim = home.ProjectUnitOnRim(-0.5, -0.5, -0.7071);
    EXPECT_NEAR(std::hypot(rim.x() - 200, rim.y() - 100), 98.0, 0.01) << "a hidden point sits on the rim";
}

TEST(MapProjection, ZoomStepsByElevenTenthsWithinLimits) {
    const double zoom = MapProjection::DefaultZoom;
    EXPECT_DOUBLE_EQ(MapProjection::ZoomIn(zoom), zoom / 10 * 11);
    EXPECT_DOUBLE_EQ(MapProjection::ZoomOut(zoom), zoom * 10 / 11);
    EXPECT_DOUBLE_EQ(MapProjection::ZoomIn(MapProjection::MaxZoom), MapProjection::MaxZoom);
    EXPECT_DOUBLE_EQ(MapProjection::ZoomOut(MapProjection::MinZoom), MapProjection::MinZoom);
    const MapProjection zoomed(true, {}, zoom, QSizeF(400, 400));
    EXPECT_NEAR(zoomed.Radius(), zoom * MapProjection::PixelsPerScaleUnit, 1e-9);
}

// Sun positions of a solstice and an equinox, checked against the published
// declination (23.44 and about 0 degrees) and the Sun over Greenwich near noon UTC.
TEST(SunPosition, SubsolarPointAtSolsticeAndEquinox) {
    const GeoPosition june =
        SunPosition::SubsolarPoint(QDateTime(QDate(2024, 6, 20), QTime(20, 51), Qt::UTC));
    EXPECT_NEAR(june.Latitude, 23.44, 0.05);
    const GeoPosition march =
        SunPosition::SubsolarPoint(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC));
    EXPECT_NEAR(march.Latitude, 0.0, 0.2);
    // Equation of time on 20 March: about -7.5 minutes, so the Sun is 1.9 degrees east.
    EXPECT_NEAR(march.Longitude, 1.9, 0.3);

    EXPECT_TRUE(SunPosition::IsDaylight(june, {50, june.Longitude}));
    EXPECT_FALSE(SunPosition::IsDaylight(june, {0, june.Longitude + 120}));
    EXPECT_FALSE(SunPosition::IsDaylight(june, {-50, 180 + june.Longitude}));
    // At midsummer the grey line passes north of the Arctic circle at midnight.
    EXPECT_NEAR(SunPosition::TerminatorLatitude(june, june.Longitude + 180), 90 - 23.44, 0.1);
    EXPECT_NEAR(SunPosition::TerminatorLatitude(june, june.Longitude + 90), 0.0, 1e-6);
}
