#include "cluster/LabelledPointsLayer.h"
#include "cluster/WorkedRangePoints.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(WorkedRangePoints, LocatorCentreElseTerritoryOfTheDate) {
    QStringList asked;
    const PrefixPosition territory = [&](const QString& prefix,
                                         const QDate& date) -> std::optional<GeoPosition> {
        asked << prefix + "@" + date.toString(Qt::ISODate);
        if (prefix == "F0")
            return GeoPosition{46.0, 2.0};
        if (prefix == "DL")
            return GeoPosition{51.0, 10.0};
        return std::nullopt;
    };
    const std::vector<WorkedRangeStation> stations = {
        {"DL1AA", QDate(2024, 1, 5), " JO62QM ", "DL"}, // six characters: the locator's centre
        {"DL2BB", QDate(2024, 3, 9), "JO31", "DL"},     // four: the territory
        {"F5XY", QDate(2024, 1, 2), "", "F"},           // a one-letter prefix is padded
        {"ZZ9ZZ", QDate(2024, 1, 2), "", "ZZ"},         // no territory: no point
    };
    const std::vector<MapLabelPoint> points = WorkedRangePoints(stations, territory);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Label, "DL1AA");
    EXPECT_NEAR(points[0].Position.Latitude, 52.5208, 1e-3);
    EXPECT_NEAR(points[0].Position.Longitude, 13.375, 1e-3);
    EXPECT_EQ(points[1], (MapLabelPoint{"DL2BB", {51.0, 10.0}}));
    EXPECT_EQ(points[2], (MapLabelPoint{"F5XY", {46.0, 2.0}}));
    EXPECT_EQ(asked, QStringList({"DL@2024-03-09", "F0@2024-01-02", "ZZ@2024-01-02"}));
}

TEST(LabelledPointsLayer, LabelsAreDrawnAndAClickOnOneFillsTheCall) {
    WorldMapWidget map;
    map.SetSpherical(false);
    map.SetDayNightShadow(false);
    map.resize(720, 360);
    map.SetLayer(std::make_shared<LabelledPointsLayer>(
        std::vector<MapLabelPoint>{{"DL1AA", {52.5, 13.4}}, {"K1ABC", {42.0, -71.0}}}));
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map, kEventWaitMs));
    QImage frame(map.size(), QImage::Format_ARGB32);
    {
        QPainter painter(&frame);
        map.Render(painter, map.size());
    }
    const std::optional<QPointF> berlin = map.Projection().Project({52.5, 13.4});
    ASSERT_TRUE(berlin);
    // The label box is yellow just right of the point.
    int yellow = 0;
    for (int x = 4; x < 40; ++x)
        for (int y = -4; y <= 4; ++y)
            yellow += QColor(frame.pixel((*berlin + QPointF(x, y)).toPoint())) == QColor(Qt::yellow);
    EXPECT_GT(yellow, 100);

    QSignalSpy clicked(&map, &WorldMapWidget::LabelClicked);
    QTest::mouseClick(&map, Qt::LeftButton, {}, (*berlin + QPointF(10, 0)).toPoint());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "DL1AA");
    // The ocean far from any label names nothing.
    QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(5, 180));
    EXPECT_EQ(clicked.size(), 1);
}
