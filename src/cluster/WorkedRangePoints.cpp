/*
 * Turns worked stations into labelled map points in their given order, leaving out those that
 * neither locator nor prefix can place.
 */
#include "cluster/WorkedRangePoints.h"

#include "core/MaidenheadLocator.h"

std::vector<MapLabelPoint> WorkedRangePoints(const std::vector<WorkedRangeStation>& stations,
                                             const PrefixPosition& territory) {
    std::vector<MapLabelPoint> points;
    points.reserve(stations.size());
    for (const WorkedRangeStation& station : stations) {
        const QString grid = station.Grid.trimmed();
        std::optional<GeoPosition> position;
        if (grid.size() == 6)
            position = MaidenheadLocator::Centre(grid);
        // Pads a one-character prefix, K to K0; longer ones pass unchanged. An empty function is
        // skipped, as calling it would throw.
        if (!position && territory)
            position = territory(station.Prefix.trimmed().leftJustified(2, u'0'), station.QSODate);
        if (position)
            points.push_back({station.Callsign.trimmed(), *position});
    }
    return points;
}
