#pragma once

#include <QDate>
#include <QString>

// The entry panel and its info panel as the call analysis reads and writes
// them: the window copies its fields in, the analysis works on the copy and
// the window shows the copy again.
struct AnalysedEntry {
    // --- Contact fields -------------------------------------------------------
    QString Calling;
    QString Band;
    QString Mode;
    QString Reportsent;
    QString Reportrcvd;
    QString Name;
    QString QTH;
    QString State;
    QString State1;
    QString State2;
    QString State3;
    QString State4;
    QString IOTA;
    QString SQLVia;
    QString mGrid;
    QString MNotesForQSO;
    QDate mDate;
    QString mTime;
    bool CheckCallgign = false; // "Do not change the data on the correspondent"

    // --- Info panel -----------------------------------------------------------
    QString Territory;
    QString mContinent;
    QString mCQ;
    QString mITU;
    QString mMainPrefix;
    QString mDxPrefix;
    int Dxcc = 0; // kept beside mDxPrefix
    QString Latitude;
    QString Longitude;
    QString Distance;
    QString azimuth;
    QString LabelUser;   // "L", "E" or "LE": the station uses LoTW or eQSL
    QString DiplomLabel; // the friend-list hint of the call

    // --- Marks ------------------------------------------------------------------
    // Calling (and Name, QTH) on light green: an earlier contact filled the fields.
    bool WorkedBefore = false;
    // SQLVia on light green: the manager table named the manager.
    bool ManagerFound = false;

    bool operator==(const AnalysedEntry&) const = default;
};
