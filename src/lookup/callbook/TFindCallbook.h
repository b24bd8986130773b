#pragma once

#include <QString>

// One call-book answer: the caller fills it with what its entry fields
// already hold, then each source in turn completes the blank fields.
struct TFindCallbook {
    QString Callsign; // no source fills it
    QString Name;
    QString QTH;
    QString State;
    QString Grid;
    QString IOTA; // no source fills it
    QString QSLVia;
    QString Note;
};
