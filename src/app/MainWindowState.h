#pragma once

#include "logbook/entry/NewQsoEntryState.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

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

    // Closes the window to act on the way out (onClose: a restart, a backup); a close the
    // operator refuses clears it again, so a later close does not act on it.
    static void CloseFor(QWidget& window, bool& onClose) {
        onClose = true;
        if (!window.close())
            onClose = false;
    }
};
