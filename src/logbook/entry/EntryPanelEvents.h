#pragma once

#include "core/SharedRecords.h"
#include "logbook/entry/EntryField.h"
#include "logbook/entry/ReportChoice.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

// What the new-QSO panel announces to the windows and programs around it (the
// digital-mode and contest windows, the outside CW keyboard program, the link
// plug-in, the waiting list, the award statistics, the previous contacts).
// The panel emits; the modules that serve those windows subscribe. Signals are
// delivered at once, in the panel's own order; a subscriber handles its own
// errors, since an error thrown into the panel would stop its handler half way.
class EntryPanelEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // --- Field changes --------------------------------------------------------
    // A field to copy into the open digital-mode and contest windows.
    void FieldChanged(EntryField field, const QString& text);
    // The outside CW keyboard program's message for a changed field: the
    // command (131, or 256 for the QTH) and the field's code.
    void CwKeyboardNotice(int command, int fieldCode);
    // The link plug-in's number of the changed entry control.
    void LinkControlChanged(int control);
    // A district or IOTA field changed: the award statistics of the call start again.
    void AwardFieldChanged();
    // The call field as typed, blank included: the waiting list's selected entry takes it.
    void CallChanged(const QString& call);
    // A non-empty call was entered: the open reference-table windows take it.
    void CallEntered(const QString& call, const QDate& qsoDate);
    // The call analysis has shown the territory (found false: none).
    void CallAnalysed(const QString& call, const TFindTerritory& territory, bool found);
    // The mode field changed and both reports got the mode's list and default.
    void ModeChanged(const QString& mode, const ReportChoice& choice);
    // The band field changed; newBand when its band differs from the last one.
    void BandChanged(const QString& bandText, const QString& digiBand, bool newBand);
    // "Create waiting list" was chosen.
    void AddMembersRequested();
    // A text for the main window's status bar (the country of a call picked outside the entry).
    void StatusTextShown(const QString& text);

    // --- Clearing, in this order ------------------------------------------------
    // The clearing starts: info-panel indicators, user label and previous-contacts
    // label hide; the clock runs.
    void EmptyQsoStarted();
    // The fields are empty and both reports hold the report given; the contest
    // and digital-mode windows' entries follow.
    void EntryReset(const QStringList& reports, const QString& report);
    // The log grid is back on its last row: the previous contacts of the old
    // call no longer apply.
    void PreviousContactsReset();
    // The clearing is done: map home, link plug-in, outside programs and
    // automation clients follow.
    void QsoEmptied(bool callWasEmpty);
};
