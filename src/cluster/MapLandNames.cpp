#include "cluster/MapLandNames.h"

#include "cluster/CoastlineSet.h"
#include "core/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

MapLandNames::MapLandNames(const CoastlineSet& land, std::vector<Place> places) : places_(std::move(places)) {
    outlines_.reserve(land.Rings().size());
    for (const CoastlineSet::Ring& ring : land.Rings()) {
        Outline outline;
        outline.Points.reserve(qsizetype(ring.size()));
        for (const CoastlineSet::Point& p : ring) {
            double longitude = std::atan2(double(p.Y), double(p.X)) * 180.0 / std::numbers::pi;
            // An outline across the 180th meridian goes on past it rather than jumping back.
            if (!outline.Points.isEmpty()) {
                const double previous = outline.Points.last().x();
                longitude += 360.0 * std::round((previous - longitude) / 360.0);
            }
            outline.Points.append(
                QPointF(longitude, std::asin(std::clamp(double(p.Z), -1.0, 1.0)) * 180.0 / std::numbers::pi));
        }
        outline.Box = outline.Points.boundingRect();
        outline.Area = outline.Box.width() * outline.Box.height();
        outlines_.push_back(std::move(outline));
    }
    placeLand_.reserve(places_.size());
    for (const Place& place : places_)
        placeLand_.push_back(LandAt(place.Position));
}

int MapLandNames::LandAt(const GeoPosition& point) const {
    // Holes (inland seas) are outlines of their own: a point inside an even
    // number of outlines is on water.
    int inside = 0;
    int innermost = -1;
    for (int i = 0; i < int(outlines_.size()); ++i) {
        const Outline& outline = outlines_[std::size_t(i)];
        const auto holds = [&outline](const QPointF& at) {
            return at.x() >= outline.Box.left() && at.x() <= outline.Box.right() && at.y() >= outline.Box.top() &&
                   at.y() <= outline.Box.bottom() && outline.Points.containsPoint(at, Qt::OddEvenFill);
        };
        // An outline that goes on past the 180th meridian holds the point a turn further.
        const bool held = holds(QPointF(point.Longitude, point.Latitude)) ||
                          holds(QPointF(point.Longitude + 360.0, point.Latitude)) ||
                          holds(QPointF(point.Longitude - 360.0, point.Latitude));
        if (!held)
            continue;
        ++inside;
        if (innermost < 0 || outline.Area < outlines_[std::size_t(innermost)].Area)
            innermost = i;
    }
    return inside % 2 == 1 ? innermost : -1;
}

QString MapLandNames::NameAt(const GeoPosition& point) const {
    const int land = LandAt(point);
    if (land < 0)
        return {};
    const auto nearest = [&](bool sameLand) {
        int best = -1;
        double bestKm = std::numeric_limits<double>::max();
        for (int i = 0; i < int(places_.size()); ++i) {
            if (sameLand && placeLand_[std::size_t(i)] != land)
                continue;
            const double km = GreatCircle::DistanceKm(point, places_[std::size_t(i)].Position);
            if (km < bestKm) {
                bestKm = km;
                best = i;
            }
        }
        return best;
    };
    int best = nearest(true);
    if (best < 0)
        best = nearest(false);
    return best < 0 ? QString() : places_[std::size_t(best)].Name;
}
