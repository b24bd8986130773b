#pragma once

#include "core/GeoPosition.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class CoastlineSet;

// Names the land under a point of the world map. The shipped outlines carry
// no names, so the name is that of the territory whose position (from the
// country table) lies nearest on the same piece of land; a piece of land that
// holds no territory's position takes the nearest territory anywhere.
class MapLandNames {
public:
    struct Place {
        QString Name;
        GeoPosition Position;
    };

    MapLandNames(const CoastlineSet& land, std::vector<Place> places);

    // The name for a point; empty on the sea or when no territory is known.
    QString NameAt(const GeoPosition& point) const;
    // The outline the point lies on (the innermost one holding it); -1 on the sea.
    int LandAt(const GeoPosition& point) const;

private:
    struct Outline {
        QPolygonF Points; // longitude, latitude
        QRectF Box;
        double Area = 0.0; // of the box, to find the innermost outline
    };

    std::vector<Outline> outlines_;
    std::vector<Place> places_;
    std::vector<int> placeLand_; // the outline of each place, -1 on the sea
};
