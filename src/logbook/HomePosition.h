#pragma once

#include "core/SharedRecords.h"

#include <QString>

#include <optional>

// The station position of the current log, degrees north and east positive:
// from the log row's locator when it has more than three characters, else
// from its latitude and longitude, else from the territory of the own call.
struct HomePosition {
    double Latitude = 0.0;
    double Longitude = 0.0;

    // rowLongitude is the log row's, stored west positive; ownTerritory is the
    // look-up of the log's own call, empty when nothing was found.
    static HomePosition FromLogRow(double rowLatitude, double rowLongitude, const QString& grid,
                                   const std::optional<TFindTerritory>& ownTerritory);

    bool operator==(const HomePosition&) const = default;
};
