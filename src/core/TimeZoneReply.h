#pragma once

#include <QString>

#include <optional>

// The time-zone service: the request for a position and the UTC offset in
// its XML reply.
namespace TimeZoneReply {

// base + "/timezone?lat=..&lng=..&username=..", numbers with '.' and up to 15
// significant digits; the user name is the operator's account at the service.
QString RequestUrl(const QString& base, double latitude, double longitude, const QString& userName);

// The hours of <timezone><gmtOffset> with their fraction (India's 5.5 and
// Nepal's 5.75 stay whole). Lines that are exactly "0" are dropped first; an
// empty reply is 0. Nothing when the reply is not such XML or the offset is
// not a number.
std::optional<double> ParseOffset(const QString& reply);

} // namespace TimeZoneReply
