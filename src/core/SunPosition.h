#pragma once

#include "core/GeoPosition.h"

#include <QDateTime>

// Where the Sun stands overhead at a moment, and the line between day and
// night (the grey line) it gives, accurate to a few hundredths of a degree.
class SunPosition {
public:
    static GeoPosition SubsolarPoint(const QDateTime& moment);
    // The latitude of the grey line at a longitude.
    static double TerminatorLatitude(const GeoPosition& subsolar, double longitude);
    static bool IsDaylight(const GeoPosition& subsolar, const GeoPosition& place);
};
