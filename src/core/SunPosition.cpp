/*
 * Works out the point beneath the Sun from the days since the epoch, then answers questions of day
 * and night by spherical trigonometry from that point. Callers take the point from SubsolarPoint
 * and hand it to the other two; nothing is stored between calls. Positions go in and out in
 * degrees, while the trigonometry runs in radians.
 */
#include "core/SunPosition.h"

#include "core/Angles.h"

#include <cmath>
#include <numbers>

namespace {

// std::fmod keeps the sign of its dividend, so a negative remainder is lifted by 360 before
// shifting back; the result lies from -180 up to but not including 180. 190 becomes 370, 10, then
// -170; -190 becomes -10, 350, then 170.
double Normalized180(double degrees) {
    double result = std::fmod(degrees + 180.0, 360.0);
    if (result < 0.0)
        result += 360.0;
    return result - 180.0;
}

} // namespace

GeoPosition SunPosition::SubsolarPoint(const QDateTime& moment) {
    // Days since noon UTC of 1 January 2000.
    const double d = (moment.toMSecsSinceEpoch() - 946728000000.0) / 86400000.0;
    const double g = Radians(357.529 + 0.98560028 * d);
    const double q = 280.459 + 0.98564736 * d;
    const double eclipticLongitude = Radians(q + 1.915 * std::sin(g) + 0.020 * std::sin(2.0 * g));
    const double obliquity = Radians(23.439 - 0.00000036 * d);
    // atan2 keeps the quadrant, which a plain arctangent of the quotient would lose.
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(eclipticLongitude), std::cos(eclipticLongitude));
    const double declination = std::asin(std::sin(obliquity) * std::sin(eclipticLongitude));
    // Sidereal time is not reduced to one day here; the wrap of the longitude below takes out the
    // whole turns.
    const double siderealHours = 18.697374558 + 24.06570982441908 * d;
    const double longitude = Degrees(rightAscension) - siderealHours * 15.0;
    return {Degrees(declination), Normalized180(longitude)};
}

double SunPosition::TerminatorLatitude(const GeoPosition& subsolar, double longitude) {
    // Near an equinox the declination is tiny; a floor keeps the tangent finite.
    double declination = Radians(subsolar.Latitude);
    if (std::abs(declination) < 1e-6)
        declination = declination < 0.0 ? -1e-6 : 1e-6;
    const double hourAngle = Radians(longitude - subsolar.Longitude);
    // This is the latitude where the Sun's altitude is zero. With declination 23.4 and hour angle
    // 0 it is atan(-1 / 0.433), about -66.6.
    return Degrees(std::atan(-std::cos(hourAngle) / std::tan(declination)));
}

bool SunPosition::IsDaylight(const GeoPosition& subsolar, const GeoPosition& place) {
    const double lat1 = Radians(subsolar.Latitude);
    const double lat2 = Radians(place.Latitude);
    const double dLon = Radians(place.Longitude - subsolar.Longitude);
    // The sum is the sine of the Sun's altitude, so a place exactly on the horizon does not count
    // as day.
    return std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon) > 0.0;
}
