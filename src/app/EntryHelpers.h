#pragma once

#include "app/EntrySuggestionGrids.h"
#include "data/settings/TIni.h"
#include "logbook/entry/CallsignList.h"

#include <QAction>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CurrentLogSession;
class FormStorage;
class NewQsoPanel;
class OperatorDialogs;
class QMainWindow;
class TfmCallsignList;
class TfmRoundMembers;
class TfmSWListening;

// The helpers of a fast operator around the entry panel: name and city
// suggestions, the waiting list, listening mode with its notes and the
// call-sign list, the operator's own field order and the keyboard layout of
// the Name and QTH fields by the DX's country. Created with the main window.
class EntryHelpers : public QObject {
    Q_OBJECT
public:
    // What the helpers take from the window around the entry panel.
    struct Window {
        QMainWindow& Widget; // its menus take the items; the helpers' windows open over it
        NewQsoPanel& Panel;
        OperatorDialogs& Dialogs;
        FormStorage& Storage;
        CurrentLogSession& Log;
        // The prefixes whose calls type Name and QTH in the other layout.
        QStringList& KeyboardPrefixes;
        // The clock's last UTC reading.
        std::function<QDateTime()> Utc;
        // No log is open: the log selector drops down instead.
        std::function<void()> DropDownLogSelector;
    };

    explicit EntryHelpers(Window window);
    ~EntryHelpers() override;

    EntrySuggestionGrids Suggestions;
    TfmRoundMembers& RoundMembers() { return *roundMembers_; }
    // Null while the window is closed.
    TfmCallsignList* CallsignListWindow() const;
    TfmSWListening* SWListeningWindow() const;

    QAction SWListening;       // "S.W.Listening"
    QAction AddtoCallsignlist; // "Add to Call-sign list"
    QAction NewQsoFieldOrder;  // "Fields order"
    QAction KeyboardLayout1;   // "Keyboard Layout"
    // "TabSettings": the field order of the panels.
    TIni TabIni;

    // Plugged in by the program once its modules exist.
    std::function<void()> SaveInCallbook;
    // Tunes the rig to a frequency in Hz; does nothing without a rig.
    std::function<void(qint64)> TuneRig;
    // Sets the rig's mode value; does nothing without a rig.
    std::function<void(int)> SetRigMode;
    // While the digital-mode window is open: it says where a station is heard
    // (the station's mode too) and takes a clicked row back. False while closed.
    std::function<bool(CallsignList::Station&, CallsignList::Tuning&)> DigitalHeard;
    std::function<bool(const CallsignList& rows, int row)> DigitalRecall;

    // The layouts the Name and QTH fields can type in, by the index the
    // settings "KeyboardLayoutRus" and "KeyboardLayoutIngl" store.
    static QStringList KeyboardLayouts();

    void AddMembersExecute();
    void HRDReverseClick();
    void AddtoCallsignlistExecute();
    void AddToCallsignList(const QString& call, bool force);
    bool CallsignListOpen() const { return !callsignList_.isNull(); }
    // Closes the heard-stations list when it is open, opens it otherwise.
    void ToggleCallsignList();
    void SWListeningClick();
    void NewQsoFieldOrderClick();
    void ApplyTabOrder();
    void KeyboardLayout1Click();
    // The country picker for the keyboard-layout window: the DXCC prefix
    // chosen, nothing when cancelled or when the country list cannot be read.
    std::optional<QString> PickCountryPrefix(const QString& preset);

private:
    void PlaceInMenus();
    void ConnectPanel();
    void RunSaveInCallbook();
    void OpenCallsignList();
    void PasteCallsignRow(const CallsignList& rows, int row);

    Window window_;
    std::unique_ptr<TfmRoundMembers> roundMembers_;
    QPointer<TfmCallsignList> callsignList_;
    QPointer<TfmSWListening> swListening_;
};
