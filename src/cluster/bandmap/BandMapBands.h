#pragma once

#include <array>

// One band of the band map: its button and the edges of its scale.
struct BandMapBand {
    int Index;           // 1..10, the number of its button
    const char* Caption; // "14"
    int LowKhz;
    int HighKhz;
    int RigKhz; // the kHz text of the band-table row holding a rig frequency of this band
};

namespace BandMapBands {

// Edges shown until a band is chosen.
inline constexpr int DefaultLowKhz = 14000;
inline constexpr int DefaultHighKhz = 14400;

const std::array<BandMapBand, 10>& All();
// Null outside 1..10.
const BandMapBand* ByIndex(int index);
// The band a rig frequency of that band-table kHz text selects; 0 for none.
int IndexOfRigKhz(int khz);

} // namespace BandMapBands
