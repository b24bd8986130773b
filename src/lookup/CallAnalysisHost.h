#pragma once

#include "core/GeoPosition.h"
#include "lookup/AnalysedEntry.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the contest plug-in is told about an analysed call before it proposes
// the received number.
struct ContestCallContext {
    QString Call;
    QString DxccPrefix;
    QString Band; // MHz text
    QString Mode;
    QString Continent; // upper case
    QString MainPrefix;
    QString CQZone;
    QString ITUZone;
    QString Grid; // six characters; empty when not computed
    QDate QsoDate;
    QDateTime QsoTime; // invalid when the time text is none
};

// The window around the call analysis: it hands its fields over and takes
// them back, and answers for the windows, programs and devices the analysis
// tells about the call. Everything but the fields does nothing until its
// owner plugs in; a failure in one of those hand-overs is swallowed by the
// analysis, which goes on.
class CallAnalysisHost {
public:
    virtual ~CallAnalysisHost() = default;

    virtual AnalysedEntry ReadEntry() const = 0;
    // The analysed fields back into the window; the locator field's change
    // handler does not run for the analysis's own writes.
    virtual void WriteEntry(const AnalysedEntry& entry) = 0;

    // --- The main window's own parts -------------------------------------------
    // ShowImageTimer: the picture of the call is asked for 2 s after an analysis.
    virtual void EnableShowImageTimer(bool /*enabled*/) {}
    // The log grid back on the full log's last row; may throw DatabaseError.
    virtual void ReturnLogGridToLastRow() {}
    // The info panel was reset: shapes, colours, grids and the log grid's
    // follow-up; correspondentCleared when the fields were emptied too.
    virtual void CallInfoCleared(bool /*correspondentCleared*/) {}
    virtual void ShowCountryMap() {}
    virtual void ShowStatusText(const QString& /*text*/) {}
    // The action SaveQso, asked for by an outside program's pending values.
    virtual void SaveQso() {}

    // --- Windows and programs of other subsystems --------------------------------
    virtual void CloseAwardsExWindow() {}
    virtual void ShowNewQsoAwards() {}
    // The entry's name, QTH and other fields for the outside image and text programs.
    virtual void PassEntryToOutsidePrograms(const AnalysedEntry& /*entry*/) {}
    // The locator the linked digital-mode program knows; nothing without a link.
    virtual std::optional<QString> RequestLinkedLocator() { return std::nullopt; }
    virtual void ShowStation(const QString& /*call*/, const GeoPosition& /*dx*/) {}
    // The ROUNDS value of the open contest definition; nothing while none is open.
    virtual std::optional<int> ContestRounds() { return std::nullopt; }
    virtual void FillContestContext(const ContestCallContext& /*context*/) {}
    virtual QString PluginGrabNumber() { return {}; }
    // The received contest number for the digital-mode and contest windows.
    virtual void HandReceivedNumber(const QString& /*number*/) {}
    // Index into the installed keyboard layouts.
    virtual void ActivateKeyboardLayout(int /*index*/) {}
    // A frequency an outside program gave, in Hz.
    virtual void FrequencyChanged(int /*hz*/) {}
    virtual void SendToPstRotator(int /*azimuth*/, const QString& /*call*/, bool /*longPath*/) {}
    virtual void ShowInHamCap(const QString& /*call*/, const QString& /*band*/) {}
    virtual void NotifyLinkAllControls() {}
    virtual void NotifyAutomationClients(int /*what*/) {}
};
