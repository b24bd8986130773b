#pragma once

#include "core/SharedRecords.h"

#include <QDate>
#include <QString>

// The territory a country or a province row describes, as both tables store it.
struct TTerritoryFields {
    QString ARRLPrefix; // cleaned: "/" for "[", no "]"
    qint32 DXCC = 0;
    QString Continent;
    QString Country;
    QString CQZone; // as stored
    QString ITUZone;
    QString Longitude; // as stored, "12.34E"
    QString Latitude;
    QString Status;
    QDate StartDate; // null: open
    QDate EndDate;   // null: open
    double TimeDiff = 0.0;
    // Read once at load, so a look-up copies and converts nothing.
    double LatitudeValue = 0.0;
    double LongitudeValue = 0.0;
    QString PaddedCQZone;
    QString PaddedITUZone;

    // Copies the territory into a look-up answer; Id, Callsign and Prefix
    // are the finder's to set.
    void FillTerritory(TFindTerritory& t) const {
        t.ARRLPrefix = ARRLPrefix;
        t.Country = Country;
        t.Continent = Continent;
        t.TimeDiff = TimeDiff;
        t.Latitude = LatitudeValue;
        t.Longitude = LongitudeValue;
        t.CQZone = PaddedCQZone;
        t.ITUZone = PaddedITUZone;
        t.Status = Status;
        t.DXCC = DXCC;
    }
};
