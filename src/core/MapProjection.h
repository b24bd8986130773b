#pragma once

#include "core/GeoPosition.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

// Where a point of the Earth lands on a map panel. Spherical: an orthographic
// view of the globe seen from straight above the centre point; flat: the whole
// world as an equirectangular map, longitude across, latitude up.
// The scale factor is the globe's zoom: 0 fits the whole map into the panel;
// otherwise the globe's radius is scale * PixelsPerScaleUnit pixels.
class MapProjection {
public:
    // The zoom a new globe starts with, and the one "Globe Max" uses.
    static constexpr double DefaultZoom = 6.51266334866669e-07;
    static constexpr double PixelsPerScaleUnit = 1.5e8;
    static constexpr double MinZoom = 1.0e-7;
    static constexpr double MaxZoom = 1.0e-4;

    MapProjection(bool spherical, const GeoPosition& centre, double scaleFactor, const QSizeF& size);

    bool Spherical() const { return spherical_; }
    // The globe's radius in pixels (spherical), or the map's width / 2 pi (flat).
    double Radius() const { return radius_; }
    QPointF Origin() const { return origin_; }

    // The panel point of a position; nothing when it lies on the far side of the globe.
    std::optional<QPointF> Project(const GeoPosition& position) const;
    // The same for a unit vector (x towards 0N 0E, y towards 0N 90E, z to the North Pole).
    std::optional<QPointF> ProjectUnit(double x, double y, double z) const;
    // Like ProjectUnit, but a point behind the globe is pushed out to its rim, so
    // an outline that runs round the back still closes along the edge.
    QPointF ProjectUnitOnRim(double x, double y, double z) const;
    // The panel point of a unit vector's view coordinates: depth > 0 is visible.
    struct ViewPoint {
        double X = 0.0;
        double Y = 0.0;
        double Depth = 0.0;
    };
    ViewPoint ToView(double x, double y, double z) const;

    // The zoom steps of the zoom button: up multiplies by 11/10, down by 10/11,
    // both kept within MinZoom and MaxZoom.
    static double ZoomIn(double scale);
    static double ZoomOut(double scale);

private:
    bool spherical_;
    double radius_ = 0.0;
    QPointF origin_;
    // Rows of the rotation that brings the centre point to the viewer.
    double east_[3]{};
    double north_[3]{};
    double toViewer_[3]{};
};
