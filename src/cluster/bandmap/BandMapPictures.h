#pragma once

#include <QImage>

// The small pictures of the band map, drawn once: the worked-status icons
// (16 x 16), the scale segment (8 x 21) and the rig marker (12 x 23).
namespace BandMapPictures {

// The icon of a worked status; a null image for a status without one.
const QImage& KindIcon(int kind);
const QImage& ScaleSegment();
const QImage& RigMarker();

} // namespace BandMapPictures
