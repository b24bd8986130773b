#pragma once

#include "logbook/entry/QsoEntry.h"

#include <QString>

// The entry panel and its info panel as the call analysis reads and writes
// them: the window copies its fields in, the analysis works on the copy and
// the window shows the copy again.
struct AnalysedEntry : QsoEntry {
    bool CheckCallgign = false; // "Do not change the data on the correspondent"
    // The call that stood in the call field when the operator (or an outside
    // program) last wrote the note; the analysis's own writes leave it alone.
    QString NoteCall;

    // --- Info panel beyond the saved zones and prefixes -----------------------
    QString Territory;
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
};
