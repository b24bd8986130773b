#pragma once

#include <QString>

// One alias (prefix or whole call) of the country file with its entity's
// values, the alias's own overrides already applied. Coordinates and the
// offset keep the file's conventions: longitude and offset are west positive.
struct TCtyRecord {
    QString AliasPrefix;    // without the "=" and the override brackets
    bool WholeCall = false; // "=" alias: matches only the complete call
    QString Country;
    QString CQZone;
    QString ITUZone;
    QString Continent;
    double Latitude = 0.0;  // degrees, north positive
    double Longitude = 0.0; // degrees, west positive
    double UtcOffset = 0.0; // hours, UTC minus local time
    QString PrimaryPrefix;

    bool operator==(const TCtyRecord&) const = default;
};
