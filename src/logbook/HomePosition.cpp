#include "logbook/HomePosition.h"

#include "core/MaidenheadLocator.h"

HomePosition HomePosition::FromLogRow(double rowLatitude, double rowLongitude, const QString& grid,
                                      const std::optional<TFindTerritory>& ownTerritory) {
    HomePosition home;
    if (rowLatitude == 0.0 && rowLongitude == 0.0) {
        if (ownTerritory)
            home = {ownTerritory->Latitude, ownTerritory->Longitude};
    } else {
        home = {rowLatitude, -rowLongitude};
    }
    if (grid.trimmed().size() > 3) {
        // A locator that cannot be read keeps the position found so far.
        if (const auto centre = MaidenheadLocator::Centre(grid))
            home = {centre->Latitude, centre->Longitude};
    }
    return home;
}
