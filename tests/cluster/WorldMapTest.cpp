#include "cluster/CoastlineSet.h"
#include "cluster/MapStations.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"
#include "widgets/FormStorage.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cmath>

namespace {

QRgb PixelAt(WorldMapWidget& map, const GeoPosition& where, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    map.resize(size);
    map.Render(painter, size);
    painter.end();
    const std::optional<QPointF> point = map.Projection().Project(where);
    EXPECT_TRUE(point.has_value());
    return point ? image.pixel(point->toPoint()) : 0;
}

bool IsLand(QRgb pixel) {
    return qGreen(pixel) > qBlue(pixel);
}

} // namespace

TEST(CoastlineSet, ShippedOutlinesAndBadLines) {
    const CoastlineSet& shipped = CoastlineSet::Shipped();
    EXPECT_GT(shipped.Rings().size(), 1000u);
    EXPECT_GT(shipped.PointCount(), 50000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# comment\n0 0 100 0 100 100\nnot numbers here at all\n1 2 3\n0 0 99999 0 1 1\n"
               "-18000 -9000 18000 9000 0 0\n");
    file.close();
    CoastlineSet set;
    ASSERT_TRUE(set.Load(path));
    ASSERT_EQ(set.Rings().size(), 2u) << "only whole rings of valid pairs";
    EXPECT_NEAR(set.Rings()[1][1].Z, 1.0f, 1e-6) << "18000 9000 is the North Pole";
    EXPECT_FALSE(set.Load(dir.filePath(QStringLiteral("missing.dat"))));
    EXPECT_TRUE(set.Rings().empty());
}

// Drawn from the shipped outlines: land where there is land, sea where there is sea, on both projections.
TEST(WorldMapWidget, LandAndSeaOnBothProjections) {
    WorldMapWidget map;
    map.SetDayNightShadow(false);
    map.SetHome({50.0, 10.0});
    const QSize size(720, 360);
    for (bool spherical : {false, true}) {
        map.SetSpherical(spherical);
        EXPECT_TRUE(IsLand(PixelAt(map, {52.0, 13.0}, size))) << "Berlin, spherical " << spherical;
        EXPECT_GT(qRed(PixelAt(map, {50.0, 10.0}, size)), 200) << "the home station's red dot";
        EXPECT_FALSE(IsLand(PixelAt(map, {45.0, -30.0}, size))) << "North Atlantic, spherical " << spherical;
    }
    map.SetSpherical(false);
    EXPECT_TRUE(IsLand(PixelAt(map, {-25.0, 134.0}, size))) << "Australia on the flat map";
    EXPECT_FALSE(IsLand(PixelAt(map, {-40.0, -120.0}, size))) << "South Pacific";
}

TEST(WorldMapWidget, NightSideIsDarker) {
    WorldMapWidget map;
    map.SetSpherical(false);
    const QDateTime noon(QDate(2024, 3, 20), QTime(12, 0), Qt::UTC);
    map.SetClock([noon] { return noon; });
    const QSize size(720, 360);
    map.SetDayNightShadow(false);
    const QRgb pacificLit = PixelAt(map, {0.0, -170.0}, size);
    map.SetDayNightShadow(true);
    const QRgb pacificNight = PixelAt(map, {0.0, -170.0}, size);
    const QRgb atlanticDay = PixelAt(map, {0.0, -20.0}, size);
    EXPECT_LT(qBlue(pacificNight), qBlue(pacificLit)) << "midnight in the Pacific is shaded";
    EXPECT_EQ(atlanticDay, pacificLit) << "the day side is not";
}

// A map drawn once and then changed shows the same frame as a map built with
// the new settings at once: the land kept between frames never goes stale.
TEST(WorldMapWidget, ChangedMapDrawsLikeANewOne) {
    const QDateTime moment(QDate(2024, 6, 21), QTime(18, 0), Qt::UTC);
    struct Settings {
        const char* Change;
        bool Spherical;
        double Scale;
        GeoPosition Home;
        QSize Size;
        QColor Background;
    };
    const Settings start{"start", true, 0.0, {55.75, 37.62}, QSize(400, 300), QColor(Qt::gray)};
    const Settings cases[] = {
        {"centre", true, 0.0, {-33.87, 151.21}, QSize(400, 300), QColor(Qt::gray)},
        {"zoom", true, 4e-6, {-33.87, 151.21}, QSize(400, 300), QColor(Qt::gray)},
        {"turned globe", true, 4e-6, {10.0, -60.0}, QSize(400, 300), QColor(Qt::gray)},
        {"size", true, 4e-6, {-33.87, 151.21}, QSize(300, 420), QColor(Qt::gray)},
        {"projection", false, 0.0, {-33.87, 151.21}, QSize(300, 420), QColor(Qt::gray)},
        {"centre on the flat map", false, 0.0, {40.0, -100.0}, QSize(300, 420), QColor(Qt::gray)},
        {"background", false, 0.0, {40.0, -100.0}, QSize(300, 420), QColor(Qt::darkCyan)},
    };
    auto apply = [&moment](WorldMapWidget& map, const Settings& settings) {
        map.SetClock([moment] { return moment; });
        map.SetSpherical(settings.Spherical);
        map.SetScaleFactor(settings.Scale);
        map.SetHome(settings.Home);
        map.SetCentre(settings.Home);
        map.SetDx(GeoPosition{35.68, 139.69}, QStringLiteral("JA1ABC"));
        QPalette palette = map.palette();
        palette.setColor(QPalette::Window, settings.Background);
        map.setPalette(palette);
        map.resize(settings.Size);
    };
    auto frame = [](WorldMapWidget& map, const QSize& size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        map.Render(painter, size);
        return image;
    };
    WorldMapWidget changed;
    apply(changed, start);
    frame(changed, start.Size);
    for (const Settings& settings : cases) {
        apply(changed, settings);
        WorldMapWidget fresh;
        apply(fresh, settings);
        EXPECT_EQ(frame(changed, settings.Size), frame(fresh, settings.Size)) << settings.Change;
    }
}

TEST(TfmMap, GlobeViewUsesAndRepairsTheStoredZoom) {
    TestEnvironment environment;
    FormStorage storage;
    TfmMap window(storage);
    window.SetGlobeView(true);
    EXPECT_DOUBLE_EQ(window.Globe->ScaleFactor(), MapProjection::DefaultZoom) << "no zoom stored yet";
    EXPECT_DOUBLE_EQ(storage.ReadValue("TfmEditNewQso", "GlobeScaleFactor", 0.0).toDouble(),
                     MapProjection::DefaultZoom)
        << "the default is stored";
    storage.Store().WriteString("Software\\VORNIK_Zur3\\TfmEditNewQso", "GlobeScaleFactor", "garbage");
    window.SetGlobeView(true);
    EXPECT_DOUBLE_EQ(window.Globe->ScaleFactor(), MapProjection::DefaultZoom);
    window.StoreScaleFactor(2e-6);
    window.SetGlobeView(true);
    EXPECT_DOUBLE_EQ(window.Globe->ScaleFactor(), 2e-6);
    window.SetGlobeView(false);
    EXPECT_FALSE(window.Globe->Spherical());
    EXPECT_DOUBLE_EQ(window.Globe->ScaleFactor(), 0.0);
}

namespace {

QImage Frame(TfmMap& map) {
    const QSize size(800, 400);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    map.Globe->resize(size);
    map.Globe->Render(painter, size);
    return image;
}

int RedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
        }
    return count;
}

} // namespace

TEST(MapStations, LongitudesAreWrapped) {
    const std::pair<double, double> cases[] = {{200, -160}, {-200, 160}, {180, -180}, {-180, -180},
                                               {37.5, 37.5}, {540, -180}, {-360, 0}};
    for (const auto& [given, shown] : cases)
        EXPECT_DOUBLE_EQ(MapStations::WrapLongitude(given), shown) << given;
}

TEST(MapStations, TheSecondStationShowsOnlyWithADxAndAddsItsLine) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap map(storage);
    map.SetGlobeView(false);
    map.SetDayNightShadow(false);
    map.Globe->SetHome({55.75, 37.6});
    map.ShowStation({}, {}, 0, 0, 0, 0);
    const QImage homeOnly = Frame(map);
    // A second station without a DX shows nothing more.
    map.ShowStation("  ", "W3LPL", -100, 40, -77, 39);
    EXPECT_EQ(Frame(map), homeOnly);
    EXPECT_FALSE(map.Globe->Dx());
    map.ShowStation("JA1ABC", {}, 139.7, 35.7, 0, 0);
    const QImage dxOnly = Frame(map);
    EXPECT_GT(RedPixels(dxOnly), RedPixels(homeOnly));
    map.ShowStation(" JA1ABC ", "W3LPL", 139.7 + 360, 35.7, -77, 39);
    EXPECT_EQ(map.Globe->DxLabel(), "JA1ABC");
    ASSERT_TRUE(map.Globe->Dx());
    EXPECT_NEAR(map.Globe->Dx()->Longitude, 139.7, 1e-9);
    EXPECT_GT(RedPixels(Frame(map)), RedPixels(dxOnly));
}

TEST(MapStations, ThePointerHintTellsThePositionAndAzimuthOnBothViews) {
    const GeoPosition home{55.75, 37.6};
    for (const bool spherical : {true, false}) {
        const MapProjection projection(spherical, home, 0.0, QSizeF(800, 400));
        for (const GeoPosition& where : {GeoPosition{35.7, 139.7}, GeoPosition{-33.9, 18.4}, GeoPosition{51.5, -0.1}}) {
            const std::optional<QPointF> point = projection.Project(where);
            if (!point)
                continue; // behind the globe
            const std::optional<GeoPosition> back = MapStations::PositionAt(projection, *point);
            ASSERT_TRUE(back) << spherical;
            EXPECT_NEAR(back->Latitude, where.Latitude, 1e-6) << spherical;
            EXPECT_NEAR(back->Longitude, where.Longitude, 1e-6) << spherical;
        }
        EXPECT_FALSE(MapStations::PositionAt(projection, QPointF(-5, -5))) << spherical;
    }
    EXPECT_EQ(MapStations::HintText({-33.9, 18.4}, home).left(15), "18.24E 33.54S [");
    EXPECT_EQ(MapStations::HintText({51.5, -0.1}, home).left(14), "0.06W 51.30N [");
}

TEST(MapStations, TheWindowKeepsTheShapeOfItsView) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap map(storage);
    map.resize(640, 500);
    map.show();
    map.SetGlobeView(false);
    EXPECT_EQ(map.height(), 640 / 2 + 6);
    map.resize(801, 300);
    EXPECT_EQ(map.height(), 801 / 2 + 6);
    map.SetGlobeView(true);
    EXPECT_EQ(map.height(), 801);
}

// A zoomed globe turns to the DX; one that fits its panel shows 0 N 0 E;
// a cleared entry (no DX label, the home position) turns it home.
TEST(MapStations, TheZoomedGlobeTurnsToTheDxAndTheFittedOneToZero) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap map(storage);
    map.SetGlobeView(true);
    map.Globe->SetScaleFactor(2e-6);
    map.Globe->resize(600, 600);
    const auto centredOn = [&map](double latitude, double longitude) {
        return std::abs(map.Globe->Centre().Latitude - latitude) < 1e-9 &&
               std::abs(map.Globe->Centre().Longitude - longitude) < 1e-9;
    };
    map.ShowStation("VK9XX", {}, 105.7 + 360, -10.5, 0, 0);
    EXPECT_TRUE(centredOn(-10.5, 105.7));
    const std::optional<QPointF> dx = map.Globe->Projection().Project(*map.Globe->Dx());
    ASSERT_TRUE(dx);
    EXPECT_NEAR(dx->x(), 300, 1);
    EXPECT_NEAR(dx->y(), 300, 1);
    map.ShowStation("KH6XX", {}, 200, 20, 0, 0);
    EXPECT_TRUE(centredOn(20, -160)) << "wrapped like the station";
    map.ShowStation({}, {}, 37.6, 55.75, 0, 0);
    EXPECT_TRUE(centredOn(55.75, 37.6));
    EXPECT_FALSE(map.Globe->Dx());

    map.Globe->SetScaleFactor(0.0);
    map.ShowStation("VK9XX", {}, 105.7, -10.5, 0, 0);
    EXPECT_EQ(map.Globe->Centre(), (GeoPosition{0, 0}));
    map.SetGlobeView(false);
    map.ShowStation("JA1XX", {}, 139.7, 35.7, 0, 0);
    EXPECT_EQ(map.Globe->Centre(), (GeoPosition{0, 0})) << "the flat map is not turned";
}

TEST(MapStations, TheGlobesPopUpItemNamesTheOtherView) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap map(storage);
    EXPECT_TRUE(map.Globe->actions().contains(&map.Globe1));
    EXPECT_EQ(map.Globe->contextMenuPolicy(), Qt::ActionsContextMenu);
    map.SetGlobeView(false);
    EXPECT_EQ(map.Globe1.text(), "on Globe");
    map.SetGlobeView(true);
    EXPECT_EQ(map.Globe1.text(), "off Globe");
}

TEST(MapStations, TheAwardBoxIsOredIntoTheTopLeftCorner) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap map(storage);
    map.SetGlobeView(false);
    const QImage plain = Frame(map);
    map.Globe->SetAwardBox(QSize(50, 10), QColor(255, 0, 0));
    const QImage boxed = Frame(map);
    for (const QPoint& inside : {QPoint(5, 5), QPoint(49, 21)}) {
        EXPECT_EQ(qRed(boxed.pixel(inside)), 255);
        EXPECT_EQ(qBlue(boxed.pixel(inside)), qBlue(plain.pixel(inside))); // ORed, not painted over
    }
    for (const QPoint& outside : {QPoint(5, 22), QPoint(50, 5)})
        EXPECT_EQ(boxed.pixel(outside), plain.pixel(outside));
}
