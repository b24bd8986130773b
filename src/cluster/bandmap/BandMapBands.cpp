/*
 * A fixed table of ten bands answers two look-ups, one by button number and one by the kHz text of
 * a rig frequency.
 */
#include "cluster/bandmap/BandMapBands.h"

const std::array<BandMapBand, 10>& BandMapBands::All() {
    static const std::array<BandMapBand, 10> bands = {{
        {1, "1.8", 1800, 2020, 1800},
        {2, "3.5", 3500, 3820, 3500},
        {3, "7", 7000, 7220, 7000},
        {4, "10", 10100, 10170, 10000},
        {5, "14", 14000, 14370, 14000},
        {6, "18", 18050, 18190, 18000},
        {7, "21", 21000, 21450, 21000},
        {8, "24", 24850, 25010, 24000},
        {9, "28", 28000, 30000, 28000},
        {10, "50", 50000, 50300, 50000},
    }};
    return bands;
}

const BandMapBand* BandMapBands::ByIndex(int index) {
    // The row of index n sits at position n - 1, so the table must stay in Index order: 5 reads
    // All()[4], the "14" row.
    return index >= 1 && index <= int(All().size()) ? &All()[std::size_t(index - 1)] : nullptr;
}

// Compares for equality, not by range: 10000 gives 4, but 10100, the lower edge of that band,
// gives 0.
int BandMapBands::IndexOfRigKhz(int khz) {
    for (const BandMapBand& band : All()) {
        if (band.RigKhz == khz)
            return band.Index;
    }
    return 0;
}
