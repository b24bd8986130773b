#pragma once

#include "logbook/entry/NewQsoEntryState.h"

#include <QColor>
#include <QStringList>

#include <functional>

// What the main window keeps between its steps and other windows read or set:
// where a picked call came from, the home position, what to do at close.
struct MainWindowState {
    int FLookupSource = NewQsoEntryState::LookupSourceNone;
    // Shows the band map's pointed call when FinMapTimer fires for it.
    std::function<void()> ShowBandMapCall;
    bool FLookupArmed = true;
    bool FLayoutBusy = true;
    double FHomeLatitude = 0.0;
    double FHomeLongitude = 0.0;
    bool FRunBackupOnClose = false;
    bool FRestartOnClose = false;
    bool FRunUpdaterOnClose = false;
    bool FSavedStandardInterface = true;
    QColor AwardLabelColor; // the award label's colour, kept in "DiplomFonColor"
    QStringList FKeyboardPrefixes;
    QStringList FRbnTerritories;
    QStringList FLastQsoLines;
};
