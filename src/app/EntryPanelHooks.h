#pragma once

#include "logbook/entry/EntryField.h"

#include <QString>

class QKeyEvent;
class QLineEdit;

// What the new-QSO panel asks of the windows around it and must have answered
// before it goes on: the award-district chooser, the waiting list and the
// suggestion grids during a key stroke, the log grid and the linked windows
// while the entry is cleared. Everything the panel only announces goes out
// through its EntryPanelEvents instead. Every call does nothing until its
// owner plugs in.
class EntryPanelHooks {
public:
    virtual ~EntryPanelHooks() = default;

    // --- Keys ---------------------------------------------------------------
    // The award-district chooser for a district or IOTA field; empty when none was chosen.
    virtual QString ChooseAwardDistrict(const QString& /*fieldName*/, const QString& /*dxccPrefix*/,
                                        const QString& /*current*/, const QString& /*mainPrefix*/) {
        return {};
    }
    // Up and Down in the call field move through the waiting list while it is shown.
    virtual bool WaitingListShown() { return false; }
    virtual void WaitingListMove(int /*step*/) {}
    // Enter and Down go into a suggestion grid while it is shown, and hide the
    // grids before the focus moves on.
    virtual bool SuggestionGridShown(SuggestionGrid) { return false; }
    virtual void FocusSuggestionGrid(SuggestionGrid) {}
    virtual void HideSuggestionGrids() {}
    // A key released in the Name or QTH field: suggestions and the layout
    // swap of Alt+Backspace. True when the key was consumed.
    virtual bool NameOrQthKeyUp(QLineEdit& /*field*/, const QKeyEvent& /*key*/) { return false; }

    // --- Clearing -------------------------------------------------------------
    // The log grid back on the full log's last row; may throw DatabaseError,
    // which stops the clearing.
    virtual void ReturnLogGridToLastRow() {}
    // True when a linked window (digital-mode or contest) took the focus.
    virtual bool TakeFocusAfterClear() { return false; }
    // EmptyAll: true when the contest window cleared its own entry instead.
    virtual bool EmptyContestEntry() { return false; }
    // The info panel of the entered call was reset: the log grid's current
    // row may show its call again.
    virtual void LogGridDataChange() {}
};
