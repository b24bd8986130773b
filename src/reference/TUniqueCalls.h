/*
 * Holds a row's texts beside the coordinates parsed from them at load.
 */
#pragma once

#include <QDate>
#include <QString>

// One whole-call exception of the unique-call table.
struct TUniqueCalls {
    QString QSL;
    QString Callsign;
    qint32 DXCC = 0;
    QDate EndDate;
    QDate StartDate;
    qint32 Id = 0;
    QString CQZone;
    QString ITUZone;
    QString Longitude;
    QString Latitude;
    QString ARRLPrefix;
    QString Prefix;
    QString Continent;
    QString Country;
    // Stays 0 when the text is blank or not a number.
    double LatitudeValue = 0.0;
    double LongitudeValue = 0.0;
};
