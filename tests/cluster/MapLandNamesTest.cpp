// A click on the world map's land names the country the country table places
// nearest on that land; the map window's caption shows it.
#include "cluster/CoastlineSet.h"
#include "cluster/LabelledPointsLayer.h"
#include "cluster/MapLandNames.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"
#include "widgets/FormStorage.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Outlines in hundredths of a degree: a continent from 0 to 40 E, 0 to 30 N,
// with an inland sea (10..20 E, 10..20 N) holding an island (14..16 E, 14..16 N),
// and an island far out at 50..52 E, 0..2 N.
CoastlineSet TestLand(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("land.dat"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 0 4000 0 4000 3000 0 3000\n"
               "1000 1000 2000 1000 2000 2000 1000 2000\n"
               "1400 1400 1600 1400 1600 1600 1400 1600\n"
               "5000 0 5200 0 5200 200 5000 200\n");
    file.close();
    CoastlineSet land;
    EXPECT_TRUE(land.Load(path));
    return land;
}

std::vector<MapLandNames::Place> TestPlaces() {
    return {{QStringLiteral("West"), {15.0, 3.0}},
            {QStringLiteral("East"), {15.0, 35.0}},
            {QStringLiteral("Isle"), {15.0, 15.0}},
            // On no outline: its own small islands are not drawn.
            {QStringLiteral("Reef"), {1.0, 45.0}}};
}

TEST(MapLandNames, TheNearestPlaceOnTheSameLandNamesIt) {
    QTemporaryDir dir;
    const CoastlineSet land = TestLand(dir);
    const MapLandNames names(land, TestPlaces());
    struct Case {
        GeoPosition point;
        const char* name;
    };
    const Case cases[] = {
        {{5.0, 5.0}, "West"},
        {{25.0, 38.0}, "East"},
        // Nearer to the island's centre across the inland sea, but on the continent.
        {{15.0, 9.5}, "West"},
        {{15.5, 15.5}, "Isle"},          // the island in the inland sea
        {{12.0, 12.0}, ""},              // the inland sea
        {{-10.0, 20.0}, ""},             // the open sea
        {{1.0, 51.0}, "Reef"},           // land with no place on it: the nearest anywhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(names.NameAt(c.point), QLatin1String(c.name)) << c.point.Latitude << " " << c.point.Longitude;
    EXPECT_EQ(names.LandAt({12.0, 12.0}), -1);
    EXPECT_NE(names.LandAt({15.5, 15.5}), names.LandAt({5.0, 5.0}));
}

TEST(MapLandNames, TheShippedOutlinesNameCountriesWhereTheyLie) {
    const MapLandNames names(CoastlineSet::Shipped(), {{QStringLiteral("Germany"), {51.0, 10.0}},
                                                       {QStringLiteral("Japan"), {36.0, 138.0}},
                                                       {QStringLiteral("Asiatic Russia"), {55.0, 83.0}},
                                                       {QStringLiteral("Alaska"), {61.0, -150.0}}});
    EXPECT_EQ(names.NameAt({48.1, 11.6}), QStringLiteral("Germany"));  // Munich
    EXPECT_EQ(names.NameAt({35.7, 139.7}), QStringLiteral("Japan"));   // Tokyo, on its own island
    EXPECT_EQ(names.NameAt({67.0, 172.0}), QStringLiteral("Asiatic Russia")) << "Chukotka is nearer Alaska";
    EXPECT_EQ(names.NameAt({40.0, -40.0}), QString()); // the Atlantic
}

TEST(TfmMap, AClickOnALayerObjectNamesItInTheCaption) {
    TestEnvironment env;
    FormStorage storage;
    TfmMap window(storage);
    window.SetGlobeView(false);
    window.Globe->SetDayNightShadow(false);
    window.resize(720, 366);
    QStringList asked;
    window.Globe->LandName = [&asked](const GeoPosition& at) {
        asked << QStringLiteral("%1 %2").arg(qRound(at.Latitude)).arg(qRound(at.Longitude));
        return at.Latitude > 0 ? QStringLiteral("North") : QString();
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kEventWaitMs));
    WorldMapWidget& map = *window.Globe;
    const auto at = [&map](const GeoPosition& position) { return map.Projection().Project(position)->toPoint(); };

    QTest::mouseClick(&map, Qt::LeftButton, {}, at({50.0, 30.0}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("World: North"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), QStringLiteral("50 30"));
    // A point the land names do not know (the sea) names no country: the
    // caption goes back to the map's own rather than keep the last country.
    QTest::mouseClick(&map, Qt::LeftButton, {}, at({-50.0, 30.0}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Map"));

    // A label of a layer is named with its layer.
    map.SetLayer(std::make_shared<LabelledPointsLayer>(std::vector<MapLabelPoint>{{"DL1AA", {52.5, 13.4}}},
                                                       QStringLiteral("Range")));
    map.repaint();
    QSignalSpy labels(&map, &WorldMapWidget::LabelClicked);
    QTest::mouseClick(&map, Qt::LeftButton, {}, at({52.5, 13.4}) + QPoint(10, 0));
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Range: DL1AA"));
}

} // namespace
