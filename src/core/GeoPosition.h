#pragma once

// A point on the Earth in degrees, north and east positive.
struct GeoPosition {
    double Latitude = 0.0;
    double Longitude = 0.0;

    bool operator==(const GeoPosition&) const = default;
};
