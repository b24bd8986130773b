#pragma once

#include "core/GeoPosition.h"
#include "data/log/WorkedRangeStations.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A labelled point of the map.
struct MapLabelPoint {
    QString Label;
    GeoPosition Position;

    bool operator==(const MapLabelPoint&) const = default;
};

// The position of a territory by its prefix on a date: a province's, else a
// country's, else the territory the prefix would have as a call.
using PrefixPosition = std::function<std::optional<GeoPosition>(const QString& prefix, const QDate& date)>;

// A station's point: the centre of a six-character locator, else its prefix's
// territory on the contact's date; none without either.
std::vector<MapLabelPoint> WorkedRangePoints(const std::vector<WorkedRangeStation>& stations,
                                             const PrefixPosition& territory);
