#pragma once

#include <QString>
#include <QStringList>

// The main window's entry state around the new-QSO panel, in one place so the
// panel, the save and the other windows read the same flags.
struct NewQsoEntryState {
    static constexpr double UnknownTimeDiff = 99999.0;
    // Who last moved the contact the look-ups show: nobody (a log is being
    // opened), the log grid's row, the opened log, the cleared entry, a spot
    // grid's current row (web, telnet) or the spot under the mouse.
    static constexpr int LookupSourceNone = 9999;
    static constexpr int LookupSourceGridRow = 0;
    static constexpr int LookupSourceBandMap = 4;
    static constexpr int LookupSourceWebSpot = 1;
    static constexpr int LookupSourceTelnetSpot = 2;
    static constexpr int LookupSourceHoveredSpot = 5;
    static constexpr int LookupSourceLogOpened = 1111;
    static constexpr int LookupSourceCleared = 100;

    bool FSavingQso = false;    // a save runs: SaveQso and the call handler do nothing
    bool FQsoJustSaved = false; // from the insert until the clearing after it
    bool FEnterArmed = false;   // first Enter of the two-Enter save given
    bool FValidDx = false;      // stored into ValidDX
    bool FNoCalcDxcc = false;   // territory fixed by hand; stored into NoCalcDXCC
    bool FLookupArmed = true;   // the writer of Calling already restarted FindPrefixTimer
    int FLookupSource = LookupSourceNone;
    double FDxTimeDiff = UnknownTimeDiff; // UTC offset of the entered call's territory, hours
    QString FSearchCall;                  // base call of the entered call
    QString LastAnalysedCall;             // upper case
    QString FAwardsExText;                // extra award values: "section,key,value|..."
    QStringList FLastQsoLines;            // last saved contact, "|"-terminated items
};
