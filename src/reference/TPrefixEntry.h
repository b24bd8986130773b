#pragma once

#include <QDate>
#include <QString>

// The country part of a country-table row.
struct TPrefixData {
    QString ARRLPrefix; // cleaned: "/" for "[", no "]"
    qint32 DXCC = 0;
    QString Continent;
    QString Country;
    QString CQZone;     // as stored
    QString ITUZone;
    QString Longitude;  // as stored, "12.34E"
    QString Latitude;
    QString Status;
    QDate StartDate;    // null: open
    QDate EndDate;      // null: open
    double TimeDiff = 0.0;
    // Read once at load, so a look-up copies and converts nothing.
    double LatitudeValue = 0.0;
    double LongitudeValue = 0.0;
    QString PaddedCQZone;
    QString PaddedITUZone;
};

// One row of the country table: its data, its position in file order and masks.
struct TPrefixEntry : TPrefixData {
    qint32 Id = 0;
    QString PrefixList;
};
