#pragma once

#include <QString>

// Result of every territory look-up. A finder that finds nothing leaves the
// record as the caller set it; callers start from an empty record.
struct TFindTerritory {
    qint32 Id = 0;
    QString QSL;
    QString Callsign;
    QString Prefix;
    QString ARRLPrefix;
    QString Country;
    QString Continent;
    double TimeDiff = 0.0;  // local time minus UTC, hours, east positive
    double Latitude = 0.0;  // degrees, south negative
    double Longitude = 0.0; // degrees, west negative
    QString ITUZone;
    QString CQZone;
    QString Status;
    qint32 DXCC = 0;

    bool operator==(const TFindTerritory&) const = default;
};

// How the DXCC entity of the analysed call stands in the logs: the first is
// "QSL" when a counted confirmation exists, else "0"; the other two stay "0".
struct TQSLinfo {
    QString Confirmed = QStringLiteral("0");
    QString Second = QStringLiteral("0");
    QString Third = QStringLiteral("0");

    bool operator==(const TQSLinfo&) const = default;
};
