#include "core/GreatCircle.h"

#include "core/Angles.h"

#include <cmath>
#include <numbers>

namespace {

// 0 <= result < 360.
double Normalized(double degrees) {
    double result = std::fmod(degrees, 360.0);
    if (result < 0.0)
        result += 360.0;
    // fmod of a tiny negative number plus 360 rounds to 360.
    return result >= 360.0 ? 0.0 : result;
}

} // namespace

double GreatCircle::DistanceKm(const GeoPosition& from, const GeoPosition& to) {
    const double lat1 = Radians(from.Latitude);
    const double lat2 = Radians(to.Latitude);
    const double dLon = Radians(to.Longitude - from.Longitude);
    // The central angle as an atan2 of its sine and cosine keeps its precision
    // at both ends, where acos and the haversine lose it.
    const double y1 = std::cos(lat2) * std::sin(dLon);
    const double y2 = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    const double x = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
    return EarthRadiusKm * std::atan2(std::hypot(y1, y2), x);
}

double GreatCircle::Bearing(const GeoPosition& from, const GeoPosition& to) {
    if (from.Latitude >= 90.0)
        return 180.0;
    if (from.Latitude <= -90.0)
        return 0.0;
    const double lat1 = Radians(from.Latitude);
    const double lat2 = Radians(to.Latitude);
    const double dLon = Radians(to.Longitude - from.Longitude);
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    if (std::abs(y) < 1e-15 && std::abs(x) < 1e-15)
        return 0.0;
    return Normalized(Degrees(std::atan2(y, x)));
}

double GreatCircle::LongPathBearing(double shortBearing) {
    return shortBearing >= 180.0 ? shortBearing - 180.0 : shortBearing + 180.0;
}

GreatCircle::Path GreatCircle::Between(const GeoPosition& from, const GeoPosition& to) {
    Path path;
    path.DistanceKm = DistanceKm(from, to);
    path.Bearing = Bearing(from, to);
    path.LongPathDistanceKm = CircumferenceKm - path.DistanceKm;
    path.LongPathBearing = LongPathBearing(path.Bearing);
    return path;
}
