#include "cluster/WorldMapWidget.h"

#include "cluster/CoastlineSet.h"
#include "cluster/MapStations.h"
#include "cluster/WorldMapLayer.h"
#include "core/MapProjection.h"
#include "core/SunPosition.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

const QColor kOcean(3, 87, 137);
const QColor kGraticule(Qt::lightGray);
const QColor kLand(92, 140, 76);
const QColor kCoast(40, 70, 36);
// The night side and the grey line multiply the map's colours: the night to
// half its brightness, the grey line to three quarters.
const QColor kNight(0x80, 0x80, 0x80);
const QColor kGreyLine(0xC0, 0xC0, 0xC0);
constexpr double kGreyLineWidth = 3.0;

struct Unit {
    double X, Y, Z;
};

Unit ToUnit(const GeoPosition& position) {
    const double lat = position.Latitude * std::numbers::pi / 180.0;
    const double lon = position.Longitude * std::numbers::pi / 180.0;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

} // namespace

WorldMapWidget::WorldMapWidget(QWidget* parent, const CoastlineSet* coastlines)
    : QWidget(parent), coastlines_(coastlines ? *coastlines : CoastlineSet::Shipped()) {
    setObjectName(QStringLiteral("Globe"));
    setMinimumSize(60, 40);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void WorldMapWidget::SetSpherical(bool spherical) {
    spherical_ = spherical;
    update();
}

void WorldMapWidget::SetScaleFactor(double scale) {
    scale_ = scale;
    update();
}

void WorldMapWidget::SetDayNightShadow(bool on) {
    shadow_ = on;
    update();
}

void WorldMapWidget::SetCentre(const GeoPosition& centre) {
    centre_ = centre;
    update();
}

void WorldMapWidget::SetHome(const GeoPosition& home) {
    home_ = home;
    update();
}

void WorldMapWidget::SetSecond(const std::optional<GeoPosition>& second, const QString& label) {
    second_ = second;
    secondLabel_ = second ? label : QString();
    update();
}

void WorldMapWidget::SetAwardBox(const QSize& size, const QColor& color) {
    awardBox_ = size;
    awardColor_ = color;
    update();
}

void WorldMapWidget::SetDx(const std::optional<GeoPosition>& dx, const QString& label) {
    dx_ = dx;
    dxLabel_ = dx ? label : QString();
    update();
}

void WorldMapWidget::SetLayer(std::shared_ptr<const WorldMapLayer> layer) {
    layer_ = std::move(layer);
    update();
}

void WorldMapWidget::mousePressEvent(QMouseEvent* event) {
    const QString label = layer_ ? layer_->LabelAt(event->position()) : QString();
    const QString station = label.isEmpty() ? Stations().LabelAt(Projection(), font(), event->position()) : QString();
    if (!label.isEmpty()) {
        emit LabelClicked(label);
        emit ObjectClicked(layer_->Name(), label);
    } else if (!station.isEmpty()) {
        // The DX's and the spotter's labels name their stations, not the land under them.
        emit ObjectClicked(StationsLayerName(), station);
    } else if (LandName) {
        // A click on the sea or beside the globe names no land: the caption must not keep the last country.
        const std::optional<GeoPosition> point = MapStations::PositionAt(Projection(), event->position());
        emit ObjectClicked(LandLayerName(), point ? LandName(*point) : QString());
    }
    QWidget::mousePressEvent(event);
}

MapProjection WorldMapWidget::Projection() const {
    return MapProjection(spherical_, centre_, scale_, QSizeF(size()));
}

void WorldMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, size());
}

void WorldMapWidget::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<GeoPosition> point = MapStations::PositionAt(Projection(), event->position());
    QString hint = point ? MapStations::HintText(*point, home_) : QString();
    const QString label = layer_ ? layer_->LabelAt(event->position()) : QString();
    if (point && !label.isEmpty())
        hint += QStringLiteral(" '") + label + QLatin1Char('\'');
    setToolTip(hint);
    QWidget::mouseMoveEvent(event);
}

void WorldMapWidget::Render(QPainter& painter, const QSize& size) const {
    const MapProjection projection(spherical_, centre_, scale_, QSizeF(size));
    const QPaintDevice* device = painter.device();
    const qreal pixelRatio = device ? device->devicePixelRatioF() : 1.0;
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), Land(projection, size, pixelRatio));
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (shadow_)
        DrawNight(painter, projection, now_ ? now_() : QDateTime::currentDateTimeUtc());
    if (layer_)
        layer_->Paint(painter, projection);
    DrawStations(painter, projection);
    Stations().Draw(painter, projection);
}

const QImage& WorldMapWidget::Land(const MapProjection& projection, const QSize& size,
                                   qreal pixelRatio) const {
    const QRgb background = palette().color(QPalette::Window).rgba();
    // The flat map shows the whole world whatever its centre and zoom.
    const bool sameView =
        land_.Spherical == spherical_ && (!spherical_ || (land_.Scale == scale_ && land_.Centre == centre_));
    const bool current = !land_.Picture.isNull() && sameView && land_.Size == size &&
                         land_.PixelRatio == pixelRatio && land_.Background == background;
    if (current)
        return land_.Picture;
    QImage picture(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawSea(painter, projection);
    // Thousands of outlines filled without antialiasing keep even the frame
    // that draws them again within one screen refresh.
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawLand(painter, projection, QRectF(QPointF(0, 0), QSizeF(size)));
    DrawGraticule(painter, projection);
    painter.end();
    land_ = {std::move(picture), size, pixelRatio, spherical_, scale_, centre_, background};
    return land_.Picture;
}

void WorldMapWidget::DrawSea(QPainter& painter, const MapProjection& projection) const {
    const QPointF origin = projection.Origin();
    const double radius = projection.Radius();
    if (projection.Spherical()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOcean);
        painter.drawEllipse(origin, radius, radius);
        return;
    }
    painter.fillRect(QRectF(origin.x() - radius * std::numbers::pi,
                            origin.y() - radius * std::numbers::pi / 2, radius * 2 * std::numbers::pi,
                            radius * std::numbers::pi),
                     kOcean);
}

void WorldMapWidget::DrawLand(QPainter& painter, const MapProjection& projection,
                              const QRectF& visible) const {
    painter.setPen(QPen(kCoast, 0));
    painter.setBrush(kLand);
    QPolygonF polygon;
    for (const CoastlineSet::Ring& ring : coastlines_.Rings()) {
        polygon.clear();
        bool anyVisible = false;
        for (const CoastlineSet::Point& point : ring) {
            if (projection.Spherical()) {
                // Points behind the globe follow its rim, so the visible part still closes.
                const MapProjection::ViewPoint view = projection.ToView(point.X, point.Y, point.Z);
                anyVisible = anyVisible || view.Depth >= 0.0;
                polygon.append(projection.ProjectUnitOnRim(point.X, point.Y, point.Z));
            } else {
                polygon.append(*projection.ProjectUnit(point.X, point.Y, point.Z));
                anyVisible = true;
            }
        }
        // Outlines wholly off the panel (a zoomed globe) are not drawn at all.
        if (anyVisible && polygon.boundingRect().intersects(visible))
            painter.drawPolygon(polygon);
    }
}

void WorldMapWidget::DrawGraticule(QPainter& painter, const MapProjection& projection) const {
    painter.setPen(QPen(kGraticule, 0));
    painter.setBrush(Qt::NoBrush);
    // Each line in 2-degree steps, broken where it passes behind the globe.
    auto trace = [&painter, &projection](auto position, int from, int to) {
        QPolygonF visible;
        for (int step = from; step <= to; step += 2) {
            if (const std::optional<QPointF> point = projection.Project(position(step))) {
                visible.append(*point);
                continue;
            }
            if (visible.size() > 1)
                painter.drawPolyline(visible);
            visible.clear();
        }
        if (visible.size() > 1)
            painter.drawPolyline(visible);
    };
    for (int longitude = -180; longitude < 180; longitude += 30)
        trace([longitude](int latitude) { return GeoPosition{double(latitude), double(longitude)}; }, -90, 90);
    for (int latitude = -60; latitude <= 60; latitude += 30)
        trace([latitude](int longitude) { return GeoPosition{double(latitude), double(longitude)}; }, -180, 180);
}

void WorldMapWidget::DrawNight(QPainter& painter, const MapProjection& projection,
                               const QDateTime& moment) const {
    const GeoPosition sun = SunPosition::SubsolarPoint(moment);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const auto draw = [&painter](const QPainterPath& night, const QPolygonF& greyLine) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kNight);
        painter.drawPath(night);
        painter.setPen(QPen(kGreyLine, kGreyLineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(greyLine);
    };
    const QPointF origin = projection.Origin();
    const double radius = projection.Radius();
    if (!projection.Spherical()) {
        // Down from the grey line to the pole in darkness: the south pole while
        // the Sun stands north of the equator.
        const double darkPole = sun.Latitude >= 0.0 ? -90.0 : 90.0;
        QPolygonF greyLine;
        for (int longitude = -180; longitude <= 180; longitude += 2)
            greyLine.append(
                *projection.Project({SunPosition::TerminatorLatitude(sun, longitude), double(longitude)}));
        QPolygonF night = greyLine;
        night.append(*projection.Project({darkPole, 180.0}));
        night.append(*projection.Project({darkPole, -180.0}));
        QPainterPath path;
        path.addPolygon(night);
        draw(path, greyLine);
        painter.restore();
        return;
    }
    // The grey line is a great circle, seen from above as an ellipse centred on
    // the globe; the night is on the far side of it from the Sun.
    const Unit s = ToUnit(sun);
    const MapProjection::ViewPoint sunView = projection.ToView(s.X, s.Y, s.Z);
    const double planar = std::hypot(sunView.X, sunView.Y);
    QPainterPath disk;
    disk.addEllipse(origin, radius, radius);
    painter.setClipPath(disk, Qt::IntersectClip);
    if (planar < 1e-9) {
        if (sunView.Depth < 0.0)
            draw(disk, {});
        painter.restore();
        return;
    }
    // Axes on screen (y up): u towards the Sun's side, v along the grey line's major axis.
    const double ux = sunView.X / planar;
    const double uy = sunView.Y / planar;
    const double minor = radius * std::abs(sunView.Depth);
    // A point of an ellipse with the given half axis along u and the globe's radius along v.
    const auto onEllipse = [&](double alongSun, double angle) {
        const double a = alongSun * std::cos(angle);
        const double b = radius * std::sin(angle);
        return QPointF(origin.x() + a * ux - b * uy, origin.y() - (a * uy + b * ux));
    };
    QPainterPath ellipse;
    QPolygonF outline;
    for (int step = 0; step <= 72; ++step)
        outline.append(onEllipse(minor, step * 2.0 * std::numbers::pi / 72.0));
    ellipse.addPolygon(outline);
    ellipse.closeSubpath();
    // The visible half of the grey line lies on the side of the ellipse away
    // from the Sun's point when the Sun faces the viewer, towards it otherwise.
    QPolygonF greyLine;
    const double firstAngle = sunView.Depth >= 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
    for (int step = 0; step <= 36; ++step)
        greyLine.append(onEllipse(minor, firstAngle + step * std::numbers::pi / 36.0));
    // The half of the globe away from the Sun.
    QPainterPath away;
    QPolygonF half;
    for (int step = 0; step <= 36; ++step)
        half.append(onEllipse(radius, std::numbers::pi / 2.0 + step * std::numbers::pi / 36.0));
    away.addPolygon(half);
    away.closeSubpath();
    const QPainterPath night = sunView.Depth < 0.0 ? away.united(ellipse) : away.subtracted(ellipse);
    draw(night.intersected(disk), greyLine);
    painter.restore();
}

void WorldMapWidget::DrawStations(QPainter& painter, const MapProjection& projection) const {
    painter.setPen(QPen(Qt::black, 1));
    if (const std::optional<QPointF> home = projection.Project(home_)) {
        painter.setBrush(Qt::red);
        painter.drawEllipse(*home, 3.5, 3.5);
    }
    if (!dx_)
        return;
    const std::optional<QPointF> dx = projection.Project(*dx_);
    if (!dx)
        return;
    // The DX: a small yellow circle; its label comes with the lines.
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(*dx, 3.0, 3.0);
}
