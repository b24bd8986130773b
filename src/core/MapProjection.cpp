#include "core/MapProjection.h"

#include "core/Angles.h"
#include <algorithm>

#include <cmath>
#include <numbers>

MapProjection::MapProjection(bool spherical, const GeoPosition& centre, double scaleFactor,
                             const QSizeF& size)
    : spherical_(spherical), origin_(size.width() / 2.0, size.height() / 2.0) {
    if (spherical_) {
        const double fit = std::max(1.0, std::min(size.width(), size.height()) / 2.0 - 2.0);
        radius_ = scaleFactor > 0.0 ? scaleFactor * PixelsPerScaleUnit : fit;
        const double lat = Radians(centre.Latitude);
        const double lon = Radians(centre.Longitude);
        toViewer_[0] = std::cos(lat) * std::cos(lon);
        toViewer_[1] = std::cos(lat) * std::sin(lon);
        toViewer_[2] = std::sin(lat);
        east_[0] = -std::sin(lon);
        east_[1] = std::cos(lon);
        east_[2] = 0.0;
        north_[0] = -std::sin(lat) * std::cos(lon);
        north_[1] = -std::sin(lat) * std::sin(lon);
        north_[2] = std::cos(lat);
    } else {
        // The flat map always shows the whole world, as wide as it fits at 2:1.
        const double width = std::min(size.width(), size.height() * 2.0);
        radius_ = std::max(1.0, width) / (2.0 * std::numbers::pi);
    }
}

MapProjection::ViewPoint MapProjection::ToView(double x, double y, double z) const {
    return {x * east_[0] + y * east_[1] + z * east_[2], x * north_[0] + y * north_[1] + z * north_[2],
            x * toViewer_[0] + y * toViewer_[1] + z * toViewer_[2]};
}

std::optional<QPointF> MapProjection::ProjectUnit(double x, double y, double z) const {
    if (!spherical_) {
        const double lat = std::asin(std::clamp(z, -1.0, 1.0));
        const double lon = std::atan2(y, x);
        return QPointF(origin_.x() + lon * radius_, origin_.y() - lat * radius_);
    }
    const ViewPoint view = ToView(x, y, z);
    if (view.Depth < 0.0)
        return std::nullopt;
    return QPointF(origin_.x() + view.X * radius_, origin_.y() - view.Y * radius_);
}

QPointF MapProjection::ProjectUnitOnRim(double x, double y, double z) const {
    if (!spherical_)
        return *ProjectUnit(x, y, z);
    const ViewPoint view = ToView(x, y, z);
    double px = view.X;
    double py = view.Y;
    if (view.Depth < 0.0) {
        const double length = std::hypot(px, py);
        if (length > 0.0) {
            px /= length;
            py /= length;
        }
    }
    return QPointF(origin_.x() + px * radius_, origin_.y() - py * radius_);
}

std::optional<QPointF> MapProjection::Project(const GeoPosition& position) const {
    const double lat = Radians(position.Latitude);
    const double lon = Radians(position.Longitude);
    return ProjectUnit(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
}

double MapProjection::ZoomIn(double scale) {
    return std::clamp(scale / 10.0 * 11.0, MinZoom, MaxZoom);
}

double MapProjection::ZoomOut(double scale) {
    return std::clamp(scale * 10.0 / 11.0, MinZoom, MaxZoom);
}
