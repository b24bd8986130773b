#pragma once

// Where the markers of the propagation nomogram stand, in pixels of its
// 450 x 359 picture. Between two rows of a table the position moves in
// steps of a tenth of the rows' distance, divided with truncation toward
// zero, so a value never lands past the next row.
namespace PrognozNomogram {

inline constexpr int Width = 450;
inline constexpr int Height = 359;

// The centre y of the solar-flux marker for a 10.7 cm flux.
int FluxCentreY(int flux);
// The centre x of the K-index marker.
int KIndexCentreX(int kIndex);
// The centre x of the A-index marker.
int AIndexCentreX(int aIndex);

} // namespace PrognozNomogram
