#pragma once

#include <QString>

// The tour columns of the contest in use (the current row of TAdm.ContestTable),
// copied out so the tour rules need no database.
struct ContestTimeRules {
    bool Open = false;   // the contest table is open
    bool TimeR = false;  // "TIME_R": a tour starts at every full hour
    bool TimeR1 = false; // "TIME_R1": a rolling tour that ends now
    bool TimeR2 = false; // "TIME_R2": the explicit tour list
    int Time1 = 0;       // "TIME_1": tour length in minutes
    QString TimeR2Tour;  // "TIME_R2TOUR": per line "start,end" as day numbers
};
