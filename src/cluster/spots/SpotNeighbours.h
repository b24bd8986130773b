#pragma once

#include <QString>

// The windows the spot store tells about its spots; each does nothing until
// the window exists.

// The band map window over the slot store.
class SpotBandMap {
public:
    virtual ~SpotBandMap() = default;
    virtual void DrawSpots() {}
    // "0" gives every band button back its colour.
    virtual void HighlightBand(const QString& /*bandName*/) {}
    // After each batch, while the window is shown.
    virtual void DeleteOldSpots() {}
};

// The spoken or Morse alert for a wanted station.
class SpotAlertSink {
public:
    virtual ~SpotAlertSink() = default;
    virtual void SpotAlert(int /*status*/, const QString& /*call*/) {}
};
