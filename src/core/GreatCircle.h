#pragma once

#include "core/GeoPosition.h"

// Great-circle paths between two points on a sphere of the Earth's mean
// radius: distance and initial bearing of the short path and of the long path
// the other way round the globe.
class GreatCircle {
public:
    static constexpr double EarthRadiusKm = 6371.0;
    // Once round the globe.
    static constexpr double CircumferenceKm = 2.0 * 3.14159265358979323846 * EarthRadiusKm;

    struct Path {
        double DistanceKm = 0.0;
        double Bearing = 0.0; // degrees from north, 0 <= Bearing < 360
        double LongPathDistanceKm = CircumferenceKm;
        double LongPathBearing = 180.0;
    };

    static Path Between(const GeoPosition& from, const GeoPosition& to);
    // Short-path distance; exact also for neighbours and antipodes.
    static double DistanceKm(const GeoPosition& from, const GeoPosition& to);
    // Initial short-path bearing. From the North Pole every way is south (180),
    // from the South Pole north (0); between one point and itself 0.
    static double Bearing(const GeoPosition& from, const GeoPosition& to);
    // The opposite bearing: a bearing of 180 or more less 180, else plus 180.
    static double LongPathBearing(double shortBearing);
};
