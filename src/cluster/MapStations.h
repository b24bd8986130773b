#pragma once

#include "core/GeoPosition.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

class MapProjection;
class QFont;
class QPainter;
class QPointF;
class QRectF;

// What the map shows of the stations: home, the DX and a second station
// (such as the spotter), the great-circle lines between them and their labels.
struct MapStations {
    GeoPosition Home;
    std::optional<GeoPosition> Dx;
    QString DxLabel;
    std::optional<GeoPosition> Second;
    QString SecondLabel;
    // The award label's size and colour, drawn over the map's top left corner
    // (12 pixels lower, ORed with the map); nothing when empty.
    QSize AwardBox;
    QColor AwardColor;

    // Into -180 .. +180 degrees: 200 is -160.
    static double WrapLongitude(double longitude);

    // The 30 km circle round home, the line home to DX and, with a second
    // station, DX to it; the labels 2 degrees of latitude south of their
    // stations, the DX's bold and underlined. Nothing of the second station
    // shows without a DX.
    void Draw(QPainter& painter, const MapProjection& projection) const;

    // The position under a panel point; nothing off the map.
    static std::optional<GeoPosition> PositionAt(const MapProjection& projection, const QPointF& point);
    // The pointer's hint: "37.36E 55.45N [ Az 298/118]", degrees and minutes,
    // then the short and long azimuth from home.
    static QString HintText(const GeoPosition& point, const GeoPosition& home);

    // The label (the DX's or the second station's) drawn at a panel point in the given font; empty elsewhere.
    QString LabelAt(const MapProjection& projection, const QFont& font, const QPointF& point) const;

private:
    static std::optional<QRectF> LabelBox(const MapProjection& projection, const GeoPosition& station,
                                          const QString& text, const QFont& font);
    void DrawAwardBox(QPainter& painter) const;
    static void DrawGreatCircle(QPainter& painter, const MapProjection& projection, const GeoPosition& from,
                                const GeoPosition& to);
    static void DrawHomeCircle(QPainter& painter, const MapProjection& projection, const GeoPosition& home);
    static void DrawLabel(QPainter& painter, const MapProjection& projection, const GeoPosition& station,
                          const QString& text, bool dx);
};
