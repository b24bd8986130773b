#pragma once

#include <QString>

// The three boxes of the satellite and propagation panel while it is open.
struct SatelliteFields {
    QString PropMode;
    QString SatName;
    QString SatMode;
};
