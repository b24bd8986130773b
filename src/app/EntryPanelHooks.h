#pragma once

#include "core/SharedRecords.h"
#include "logbook/entry/EntryField.h"
#include "logbook/entry/ReportChoice.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Where the new-QSO panel reaches windows and programs outside it: the
// digital-mode and contest windows, the outside CW keyboard program, the link
// plug-in, the waiting list, the suggestion grids, the award statistics and the
// log grid. Every call does nothing until its owner plugs in.
class EntryPanelHooks {
public:
    virtual ~EntryPanelHooks() = default;

    // --- Field changes ----------------------------------------------------
    // Copies a field into the open digital-mode and contest windows.
    virtual void MirrorField(EntryField, const QString& /*text*/) {}
    // "CwType_Message" to the outside CW keyboard program while it runs.
    virtual void NotifyCwType(int /*wParam*/, int /*lParam*/) {}
    // TfmEditNewQso.NotifyLinkControlChange.
    virtual void NotifyLinkControlChange(int /*control*/) {}
    // Restarts FindRDATimer (award statistics of the entered call).
    virtual void RestartAwardStatistics() {}
    // The waiting list's selected entry takes the call.
    virtual void UpdateWaitingListMember(const QString& /*call*/) {}
    // A call was entered: the open reference-table windows take it.
    virtual void CallEntered(const QString& /*call*/, const QDate& /*qsoDate*/) {}
    // The call analysis has shown the territory (found false: none).
    virtual void CallAnalysed(const QString& /*call*/, const TFindTerritory&, bool /*found*/) {}
    // The mode field changed and both reports got the mode's list and default.
    virtual void ModeChanged(const QString& /*mode*/, const ReportChoice&) {}
    // The band field changed; newBand when its band differs from the last one.
    virtual void BandChanged(const QString& /*bandText*/, const QString& /*digiBand*/, bool /*newBand*/) {}

    // --- Keys ---------------------------------------------------------------
    // The award-district chooser for a district or IOTA field; empty when none was chosen.
    virtual QString ChooseAwardDistrict(const QString& /*fieldName*/, const QString& /*dxccPrefix*/,
                                        const QString& /*current*/, const QString& /*mainPrefix*/) {
        return {};
    }
    virtual bool WaitingListShown() { return false; }
    virtual void WaitingListMove(int /*step*/) {}
    virtual void AddMembers() {}
    virtual bool SuggestionGridShown(SuggestionGrid) { return false; }
    virtual void FocusSuggestionGrid(SuggestionGrid) {}
    virtual void HideSuggestionGrids() {}

    // --- Clearing -------------------------------------------------------------
    // Info-panel indicators, user label and previous-contacts label hidden;
    // the clock timer enabled.
    virtual void BeforeEmptyQso() {}
    // The contest and digital-mode windows' entry reset to the reports given.
    virtual void ResetLinkedEntryWindows(const QStringList& /*reports*/, const QString& /*report*/) {}
    // The log grid back on the full log's last row; may throw DatabaseError.
    virtual void ReturnLogGridToLastRow() {}
    // Previous contacts repainted and closed.
    virtual void ResetPreviousContacts() {}
    // True when a linked window (digital-mode or contest) took the focus.
    virtual bool TakeFocusAfterClear() { return false; }
    // Map home, link plug-in, outside programs and automation clients told.
    virtual void AfterEmptyQso(bool /*callWasEmpty*/) {}
    // EmptyAll: true when the contest window cleared its own entry instead.
    virtual bool EmptyContestEntry() { return false; }
};
