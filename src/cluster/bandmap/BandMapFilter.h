#pragma once

class SpotSlotStore;

// The band map's filters of cluster spots. A filtered spot leaves the store
// for good; the operator's marks are never filtered.
struct BandMapFilter {
    enum class ShowOnly { None, NewCountries, NeededQsl };
    bool NoRepeated = false; // "Do not show repeated QSOs"
    ShowOnly Only = ShowOnly::None;

    // Empties the filtered cluster spots between the two kHz rows; returns how many.
    int RemoveFiltered(SpotSlotStore& store, int lowKhz, int highKhz) const;
};
