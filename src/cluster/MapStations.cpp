/*
 * Draws the stations' overlay on the world map and turns panel points back into positions, hint
 * texts and label names. Draw lays down the award box, the home circle, the great-circle lines and
 * then the labels, all through the projection it is handed, and keeps nothing between paintings.
 * PositionAt runs that projection backwards. Drawing and clicking share LabelBox, so a label
 * answers where it is painted as long as the projection and the font are the same.
 */
#include "cluster/MapStations.h"

#include "core/GreatCircle.h"
#include "core/MapProjection.h"
#include "lookup/DxPosition.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kHomeCircleKm = 30.0;
constexpr double kDegree = std::numbers::pi / 180.0;

struct StationVector {
    double X, Y, Z;
};

// A unit vector with X towards 0 N 0 E, Y towards 90 E and Z towards the north pole.
StationVector ToStationVector(const GeoPosition& position) {
    const double lat = position.Latitude * kDegree;
    const double lon = position.Longitude * kDegree;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// The sign becomes the letter, so -0.5 gives 0.30 with the negative letter. The limit of 59 is
// needed because the added 1e-9 can lift a value just under a whole degree to 60 minutes.
QString DegreesMinutes(double value, QChar positive, QChar negative) {
    const double size = std::abs(value);
    const int degrees = int(size);
    const int minutes = std::min(59, int((size - degrees) * 60.0 + 1e-9)); // 18.4 is 18 24, not 18 23.99
    return QStringLiteral("%1.%2%3")
        .arg(degrees)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(value < 0 ? negative : positive);
}

} // namespace

std::optional<GeoPosition> MapStations::PositionAt(const MapProjection& projection, const QPointF& point) {
    // In units of the globe's radius from the map's origin, with y turned upwards because panel
    // rows count down.
    const double x = (point.x() - projection.Origin().x()) / projection.Radius();
    const double y = (projection.Origin().y() - point.y()) / projection.Radius();
    if (!projection.Spherical()) {
        // On the flat map one radius is one radian, so the world spans pi to each side and pi / 2
        // up and down.
        if (std::abs(x) > std::numbers::pi || std::abs(y) > std::numbers::pi / 2)
            return std::nullopt;
        return GeoPosition{y / kDegree, x / kDegree};
    }
    const double planar = x * x + y * y;
    // Beyond the globe's rim; leaving here also keeps the root below from a negative number.
    if (planar > 1.0)
        return std::nullopt;
    // The positive root picks the half of the globe facing the viewer.
    const double depth = std::sqrt(1.0 - planar);
    // The view's rotation is orthonormal: its transpose turns view coordinates back.
    const MapProjection::ViewPoint ex = projection.ToView(1, 0, 0);
    const MapProjection::ViewPoint ey = projection.ToView(0, 1, 0);
    const MapProjection::ViewPoint ez = projection.ToView(0, 0, 1);
    // Each sum projects the view point onto the place where one world axis lands in the view,
    // which gives the coordinate along that axis.
    const double ux = x * ex.X + y * ex.Y + depth * ex.Depth;
    const double uy = x * ey.X + y * ey.Y + depth * ey.Depth;
    const double uz = x * ez.X + y * ez.Y + depth * ez.Depth;
    // Rounding can push uz slightly past 1, where asin would give NaN.
    return GeoPosition{std::asin(std::clamp(uz, -1.0, 1.0)) / kDegree, std::atan2(uy, ux) / kDegree};
}

QString MapStations::HintText(const GeoPosition& point, const GeoPosition& home) {
    const double bearing = GreatCircle::Bearing(home, point);
    return DegreesMinutes(point.Longitude, QLatin1Char('E'), QLatin1Char('W')) + QLatin1Char(' ') +
           DegreesMinutes(point.Latitude, QLatin1Char('N'), QLatin1Char('S')) + QLatin1Char(' ') +
           DxPosition::AzimuthHint(bearing, GreatCircle::LongPathBearing(bearing));
}

double MapStations::WrapLongitude(double longitude) {
    // A longitude already in range keeps every bit of it.
    if (longitude >= -180.0 && longitude < 180.0)
        return longitude;
    // fmod keeps the sign of its argument: -190 gives -10, raised to 350, and ends as 170. Exactly
    // 180 becomes -180.
    const double wrapped = std::fmod(longitude + 180.0, 360.0);
    return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

void MapStations::DrawAwardBox(QPainter& painter) const {
    if (AwardBox.isEmpty())
        return;
    painter.save();
    // A raster operation needs a raster device; elsewhere the colour is laid over.
    if (painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    // ORing black would leave the map as it is, so black, like an invalid colour, is replaced by
    // light grey.
    painter.fillRect(QRect(QPoint(0, 0), QSize(AwardBox.width(), AwardBox.height() + 12)),
                     AwardColor.isValid() && AwardColor != Qt::black ? AwardColor : QColor(Qt::lightGray));
    painter.restore();
}

// The order matters: DrawLabel leaves a white pen behind, so the red lines come before any label.
// A second station without a label gets no line either, while a DX without a label still gets its
// line.
void MapStations::Draw(QPainter& painter, const MapProjection& projection) const {
    DrawAwardBox(painter);
    painter.save();
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::NoBrush);
    DrawHomeCircle(painter, projection, Home);
    if (Dx) {
        DrawGreatCircle(painter, projection, Home, *Dx);
        if (Second && !SecondLabel.isEmpty()) {
            DrawGreatCircle(painter, projection, *Dx, *Second);
            DrawLabel(painter, projection, *Second, SecondLabel, false);
        }
        if (!DxLabel.isEmpty())
            DrawLabel(painter, projection, *Dx, DxLabel, true);
    }
    painter.restore();
}

void MapStations::DrawGreatCircle(QPainter& painter, const MapProjection& projection, const GeoPosition& from,
                                  const GeoPosition& to) {
    const StationVector a = ToStationVector(from);
    const StationVector b = ToStationVector(to);
    // Rounding may carry the product past 1, outside the range of acos.
    const double dot = std::clamp(a.X * b.X + a.Y * b.Y + a.Z * b.Z, -1.0, 1.0);
    const double angle = std::acos(dot);
    // Both cases would also divide by a sine of nearly zero in the weights below.
    if (angle < 1e-9 || std::abs(angle - std::numbers::pi) < 1e-9)
        return; // one place, or antipodes without one path
    // About one step for every 2 degrees, and at least 8: a path of 91 degrees takes 45 steps, one
    // of 10 degrees takes 8.
    const int steps = std::max(8, int(angle / kDegree / 2.0));
    QPolygonF line;
    std::optional<QPointF> previous;
    for (int step = 0; step <= steps; ++step) {
        const double t = double(step) / steps;
        // Spherical interpolation: the weights run from 1 and 0 to 0 and 1 and keep each point on
        // the unit sphere at even spacing. Halfway along 90 degrees both are about 0.707.
        const double wa = std::sin((1.0 - t) * angle) / std::sin(angle);
        const double wb = std::sin(t * angle) / std::sin(angle);
        const std::optional<QPointF> point =
            projection.ProjectUnit(wa * a.X + wb * b.X, wa * a.Y + wb * b.Y, wa * a.Z + wb * b.Z);
        // A break where the path goes behind the globe or across the date line.
        const bool jump = point && previous && !projection.Spherical() &&
                          std::abs(point->x() - previous->x()) > projection.Radius() * std::numbers::pi;
        // Draws the piece gathered so far; after a jump the current point then starts the next
        // piece.
        if (!point || jump) {
            if (line.size() > 1)
                painter.drawPolyline(line);
            line.clear();
        }
        if (point)
            line.append(*point);
        // Empty after a hidden point, so the first point to reappear is not tested for a jump.
        previous = point;
    }
    if (line.size() > 1)
        painter.drawPolyline(line);
}

void MapStations::DrawHomeCircle(QPainter& painter, const MapProjection& projection, const GeoPosition& home) {
    // 36 points 30 km from home, one every 10 degrees of bearing.
    const double distance = kHomeCircleKm / kEarthRadiusKm;
    const double lat = home.Latitude * kDegree;
    const double lon = home.Longitude * kDegree;
    QPolygonF circle;
    // Segment 36 repeats the bearing of segment 0 and closes the circle.
    for (int segment = 0; segment <= 36; ++segment) {
        const double bearing = segment * 10.0 * kDegree;
        // The point reached from home over an angular distance of 30 / 6371, about 0.0047 radians
        // or 0.27 degrees. The latitude comes first because the longitude is computed from it.
        const double pointLat = std::asin(std::sin(lat) * std::cos(distance) +
                                          std::cos(lat) * std::sin(distance) * std::cos(bearing));
        const double pointLon =
            lon + std::atan2(std::sin(bearing) * std::sin(distance) * std::cos(lat),
                             std::cos(distance) - std::sin(lat) * std::sin(pointLat));
        // Near the date line the sum can leave the range, such as 180.1, which becomes -179.9.
        const std::optional<QPointF> point =
            projection.Project({pointLat / kDegree, WrapLongitude(pointLon / kDegree)});
        // A single hidden point drops the whole circle, not just that part of it.
        if (!point)
            return; // behind the globe
        circle.append(*point);
    }
    painter.drawPolyline(circle);
}

std::optional<QRectF> MapStations::LabelBox(const MapProjection& projection, const GeoPosition& station,
                                            const QString& text, const QFont& font) {
    // The limit keeps the label's latitude valid near the south pole: a station at -89 gets -90,
    // not -91.
    const std::optional<QPointF> at =
        projection.Project({std::max(-90.0, station.Latitude - 2.0), station.Longitude});
    if (!at)
        return std::nullopt;
    const QFontMetricsF metrics(font);
    return QRectF(at->x() - metrics.horizontalAdvance(text) / 2.0, at->y() - metrics.height() / 2.0,
                  metrics.horizontalAdvance(text), metrics.height());
}

QString MapStations::LabelAt(const MapProjection& projection, const QFont& font, const QPointF& point) const {
    if (!Dx)
        return {};
    // The DX's label is drawn last, over the second's.
    const std::pair<const std::optional<GeoPosition>*, const QString*> labels[] = {{&Dx, &DxLabel},
                                                                                   {&Second, &SecondLabel}};
    for (const auto& [station, text] : labels) {
        if (!*station || text->isEmpty())
            continue;
        // Bold text is wider, so the box must be measured in the style DrawLabel uses; the caller
        // passes the plain font the painter starts with.
        QFont drawn = font;
        drawn.setBold(station == &Dx);
        drawn.setUnderline(station == &Dx);
        const std::optional<QRectF> box = LabelBox(projection, **station, *text, drawn);
        if (box && box->contains(point))
            return *text;
    }
    return {};
}

void MapStations::DrawLabel(QPainter& painter, const MapProjection& projection, const GeoPosition& station,
                            const QString& text, bool dx) {
    QFont font = painter.font();
    // Set both ways, so that the style of a label drawn earlier does not carry over.
    font.setBold(dx);
    font.setUnderline(dx);
    const std::optional<QRectF> box = LabelBox(projection, station, text, font);
    if (!box)
        return;
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(*box, Qt::AlignCenter, text);
}
