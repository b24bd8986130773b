#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// The main window's entry panel as the digital-mode window reaches it: the
// fields it writes received words into, the hand-over of a call to the call
// analysis, the save, and the services next to the panel (PSK Reporter,
// cluster spot, band map). Everything does nothing until the main window
// plugs in.
class EntryPanelLink {
public:
    enum class Field { Calling, Reportsent, Reportrcvd, Name, QTH, mGrid, MNotesForQSO, eWorked, SQLVia, IOTA, State };

    virtual ~EntryPanelLink() = default;

    virtual QString Text(Field /*field*/) const { return {}; }
    // Written directly: the clipboard is left alone.
    virtual void SetText(Field /*field*/, const QString& /*text*/) {}
    // The call into Calling with the look-up armed; the call analysis follows
    // once the typing timer runs out.
    virtual void HandOverCall(const QString& /*call*/) {}
    // The main window shows the call on its map and info panel.
    virtual void ShowCallOnMap(const QString& /*call*/) {}
    virtual QString BandText() const { return {}; }
    virtual QString ModeText() const { return {}; }
    virtual QDate QsoDate() const { return {}; }
    virtual QDateTime QsoTime() const { return {}; }
    virtual QString OwnCall() const { return {}; }
    // Name, QTH and locator of the own station.
    virtual QString OwnName() const { return {}; }
    virtual QString OwnQth() const { return {}; }
    virtual QString OwnGrid() const { return {}; }
    virtual void SaveQso() {}
    virtual void EmptyQso() {}
    // Calling and the two reports disabled while the contest panel feeds them.
    virtual void LockEntryPanel(bool /*lock*/) {}
    virtual bool PskReporterOn() const { return false; }
    virtual void ReportToPskReporter(const QString& /*call*/, const QString& /*mode*/, const QString& /*hz*/) {}
    // The spot dialog with the text; the spot goes to the connected node on OK.
    virtual void SendTelnetSpot(const QString& /*ownCall*/, const QString& /*text*/, const QString& /*khz*/) {}
    // A marker spot of the call at the rig frequency on the band map.
    virtual void AddOwnSpot(const QString& /*call*/) {}
    // The heard-stations list: open or not, and a call with the current
    // frequency and mode into it (onto the band map while it is closed).
    virtual bool CallsignListOpen() const { return false; }
    virtual void AddToCallsignList(const QString& /*call*/, bool /*locked*/) {}
    virtual void ToggleCallsignList() {}
    // COLORREF of the log grid's font.
    virtual int GridFontColor() const { return 0; }

    // Called by the main window when its Calling changes, by its save, by its
    // band change; set by the digital-mode window.
    std::function<void(const QString&)> CallingChanged;
    std::function<void()> QsoSaved;
    std::function<void()> BandChanged;
};
