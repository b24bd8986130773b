/*
 * Walks the slots of a kHz range and empties the cluster spots that the chosen filters reject,
 * counting them.
 */
#include "cluster/bandmap/BandMapFilter.h"

#include "cluster/spots/SpotSlotStore.h"

#include <algorithm>

namespace {

bool FilteredFromBandMap(const TSpot& spot, const BandMapFilter& filter) {
    const QString hint = spot.Hint.trimmed();
    // Tested before the switch, so repeated spots go whatever Only says.
    if (filter.NoRepeated && (hint == QLatin1String("*") || hint == QLatin1String("*!")))
        return true;
    switch (filter.Only) {
    case BandMapFilter::ShowOnly::NeededQsl:
        return spot.QSLStatus != QLatin1String("0");
    case BandMapFilter::ShowOnly::NewCountries:
        // Kinds 0, 2, 3 and 4 stay; 1 or 10, for example, is filtered.
        return spot.Kind != 0 && (spot.Kind < 2 || spot.Kind > 4);
    case BandMapFilter::ShowOnly::None:
        break;
    }
    return false;
}

} // namespace

int BandMapFilter::RemoveFiltered(SpotSlotStore& store, int lowKhz, int highKhz) const {
    if (!NoRepeated && Only == ShowOnly::None)
        return 0;
    int removed = 0;
    // The range is cut to the rows the store has; if nothing is left, the loop does not run and
    // the result is 0.
    for (int khz = std::max(lowKhz, SpotSlotStore::FirstKhz);
         khz <= std::min(highKhz, SpotSlotStore::LastKhz); ++khz) {
        for (int sub = 0; sub < SpotSlotStore::SubSlots; ++sub) {
            const TSpot* spot = store.At({khz, sub});
            // Only State 1 is ever emptied, which keeps spots in other states out of reach of both
            // filters.
            if (spot && spot->State == 1 && FilteredFromBandMap(*spot, *this)) {
                store.Empty({khz, sub});
                ++removed;
            }
        }
    }
    return removed;
}
