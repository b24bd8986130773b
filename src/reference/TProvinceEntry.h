#pragma once

#include <QDate>
#include <QString>

// The subdivision part of a province-table row.
struct TProvinceData {
    QString Prefix;
    QString ARRLPrefix; // cleaned: "/" for "[", no "]"
    qint32 DXCC = 0;
    QString Continent;
    QString Country;
    QString CQZone;
    QString ITUZone;
    QString Longitude;
    QString Latitude;
    QString Status;     // always "Active"
    QDate StartDate;
    QDate EndDate;
    double TimeDiff = 0.0;
    double LatitudeValue = 0.0;
    double LongitudeValue = 0.0;
    QString PaddedCQZone;
    QString PaddedITUZone;
};

// One row of the province table.
struct TProvinceEntry : TProvinceData {
    qint32 Id = 0;
    QString PrefixList;
};
