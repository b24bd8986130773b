#pragma once

#include "app/PanelAnalysisHost.h"
#include "core/EntryTextHelpers.h"
#include "core/SharedRecords.h"
#include "logbook/edit/EditEntryPanel.h"
#include "logbook/entry/BandSelector.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/entry/EnterKeyOption.h"
#include "logbook/entry/EntryFieldOrder.h"
#include "logbook/entry/EntryPanelEvents.h"
#include "logbook/entry/ExchangeFiles.h"
#include "logbook/entry/ModeRow.h"
#include "logbook/entry/ModeSelector.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/entry/QsoEntry.h"
#include "logbook/entry/QsoSaveController.h"
#include "lookup/CallAnalysis.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CallbookSources;
class EntryPanelHooks;
class MessageDisplay;
class PreviousContactsDisplay;
class QsoAppender;
class QsoSaveHooks;

// The new-QSO panel of the main window: the fields of the contact being
// entered, their change handlers (clean-up, exchange files, mirrors), the one
// key handler of all entry fields, and the actions SaveQso and EmptyQSO.
// Other windows write its fields like a blackboard; the field members carry
// the names the rest of the program knows them by. What happens in the panel
// goes out through Events() and the save pipeline's signals; the hooks are
// only asked what the panel needs answered.
class NewQsoPanel : public QWidget, public EditEntryPanel {
    Q_OBJECT
public:
    // TAdm.FindTerritory for a call on a date; false when nothing was found.
    using TerritoryLookupFunction =
        std::function<bool(const QString& call, const QDate& date, TFindTerritory& result)>;

    // Saves through the given pipeline and shares its entry state (the log's module's).
    NewQsoPanel(QsoSaveController& saver, EntryPanelHooks& panelHooks, MessageDisplay& messages,
                QWidget* parent = nullptr);
    // A panel with a save pipeline of its own.
    NewQsoPanel(QsoAppender& appender, QsoSaveHooks& saveHooks, EntryPanelHooks& panelHooks,
                MessageDisplay& messages, QWidget* parent = nullptr);
    ~NewQsoPanel() override;

    // --- Editing from the log grid ---------------------------------------------
    QStringList BandItems() const override;
    bool HasEnteredCall() const override;
    void ShowContactForQuickEdit(const QsoRecord& row, const QString& worked) override;

    // --- Contact fields ---------------------------------------------------------
    QLineEdit Calling;
    QComboBox Band;
    QComboBox Mode;
    QComboBox Reportsent;
    QComboBox Reportrcvd;
    QLineEdit Name;
    QLineEdit QTH;
    QLineEdit State;
    QLineEdit State1;
    QLineEdit State2;
    QLineEdit State3;
    QLineEdit State4;
    QLineEdit IOTA;
    QLineEdit SQLVia;
    QLineEdit mGrid;
    QPlainTextEdit MNotesForQSO;
    QDateEdit mDate;
    QTimeEdit mTime;
    QComboBox cbQSLSent;
    QComboBox cbQSL_SENT_VIA;
    QCheckBox MarkThisQSO;
    QCheckBox WorkInRealTime;
    QCheckBox SaveTimeUTC;
    QCheckBox CheckCallgign;
    QCheckBox cbSWLMode;
    QCheckBox AutoGrid; // a missing locator is computed from the DX position
    QLineEdit eWorked;
    QPushButton HRDReverse; // listening mode: the heard and the worked station change places
    QLabel Label7;          // time caption: "Time(UTC)" or "Time(Local)"

    // --- Info panel of the entered call -----------------------------------------
    QLineEdit Territory;
    QLineEdit mContinent;
    QLineEdit mCQ;
    QLineEdit mITU;
    QLineEdit mMainPrefix;
    QLineEdit mDxPrefix;
    // The DXCC number kept beside mDxPrefix.
    int DxccNumber() const { return dxcc_; }
    void SetDxPrefix(const QString& prefix, int dxcc);
    QLineEdit Latitude;
    QLineEdit Longitude;
    QLineEdit Distance;
    QLineEdit azimuth;  // short and long path bearing
    QLabel LabelUser;   // "L" LoTW user, "E" eQSL user
    QLabel DiplomLabel; // the friend-list hint of the call

    // --- Actions ------------------------------------------------------------------
    QAction SaveQso;         // Alt+S
    QAction EmptyQSO;        // Num Lock
    QAction EmptyAll;        // Ctrl+E
    QAction AddMembers;      // Alt+Space, "Create waiting list"
    QAction EndStartQsoTime; // Esc
    // "Assign ENTER key" (one radio group).
    QAction ForworkinthemodeofPileup1;
    QAction ForsavingofcurrentQSO1;
    QAction NoneSaveKeyInter;
    QActionGroup AssignEnterKey;

    QTimer FindPrefixTimer; // 200 ms one-shot: call analysis after typing
    QTimer ShowImageTimer;  // 2 s one-shot after an analysis: the call's picture
    // Asked by ShowImageTimer for the picture of the entered call.
    std::function<void(const QString& call)> ShowCallPicture;
    // The rotator turned to the analysed call's short-path bearing (whole degrees).
    std::function<void(int azimuth, const QString& call)> TurnRotator;

    // --- Wiring by the main window --------------------------------------------------
    void SetTerritoryLookup(TerritoryLookupFunction lookup);
    // The manager table's answer for a call (QSL via), the previous contacts
    // under the entry and the call-book sources; null means nothing.
    void SetManagerLookup(CallAnalysis::ManagerLookupFunction lookup);
    void SetPreviousContactsDisplay(PreviousContactsDisplay* display);
    void SetCallbookSources(CallbookSources* sources);
    // The window's part of the analysis settings (station, keyboard, language, rig).
    void SetAnalysisOptions(std::function<CallAnalysisOptions()> options) {
        analysisOptions_ = std::move(options);
    }
    CallAnalysis& Analysis() { return *analysis_; }
    void SetCurrentLog(const CurrentLogInfo& log) { log_ = log; }
    const CurrentLogInfo& CurrentLog() const { return log_; }
    // Stored setting "QSLinfoSWL": QSLInfo of listening-mode contacts.
    void SetQslInfoSwl(const QString& text) { qslInfoSwl_ = text; }
    void FillModeList(const QList<ModeRow>& rows);
    ModeSelector& Modes() { return modes_; }
    BandSelector& Bands() { return bands_; }

    NewQsoEntryState& EntryState() { return state_; }
    PanelAnalysisHost& AnalysisHost() { return *analysisHost_; }
    const NewQsoEntryState& EntryState() const { return state_; }
    EnterKeyOption EnterKey() const;
    const ExchangeFiles& Exchange() const { return exchange_; }
    // The fields as they stand, for the save.
    QsoEntry Entry() const;
    const QsoRecord& LastSaved() const { return saver_.LastSaved(); }
    // The save pipeline of the entry state; its signals announce every saved contact.
    QsoSaveController& Saver() { return saver_; }
    // What the panel announces: field changes, the call analysis, the clearing.
    EntryPanelEvents& Events() { return events_; }
    // Entry fields in tab order; Enter and the arrows walk it.
    const std::vector<QWidget*>& FieldOrder() const { return fieldOrder_; }

    // --- Entry helpers: field order and keyboard layout ---------------------------
    // The fields in their order, named and hinted, with their tab stops.
    QList<EntryFieldOrder::Field> TabOrderFields() const;
    // A new order of the same fields; Tab skips those without a tab stop, and
    // so do Enter and the arrows.
    void SetTabOrderFields(const QList<EntryFieldOrder::Field>& order);
    // The layout the Name and QTH fields type in.
    void SetTypingLayout(TypingLayout layout) { typingLayout_ = layout; }
    TypingLayout CurrentTypingLayout() const { return typingLayout_; }
    // The focus on the field that follows in the order.
    void FocusAfter(QWidget& field) { FocusNeighbour(&field, 1); }
    // The focus on the first field of the order (the call, unless the operator moved it).
    void FocusFirstField();

    // --- Operations other windows run ---------------------------------------------
    void SaveQsoExecute();
    // As SaveQsoExecute, with why a save was refused or failed told to
    // messages when given instead of the operator.
    QsoSaveController::Outcome SaveQsoTo(MessageDisplay* messages);
    // A call given by an outside program, handled as the same call typed.
    void TypeCall(const QString& call);
    // Stops a pending look-up of the call; the next change of the call starts one again.
    void StopLookUp();
    void EmptyQSOExecute();
    void EmptyAllExecute();
    // TfmEditNewQso.SetMode: the mode from the rig, a spot or the digital-mode window.
    void SetMode(const QString& name);
    // TfmEditNewQso.AnalyseCall: territory, position, previous contacts, call
    // books and manager of the call; a failure is shown to the operator.
    bool AnalyseCall(const QString& call);
    void ClearCallInfo();
    // The DX position, distance and bearing in the info panel.
    void ShowDxPosition(double latitude, double longitude);
    void ShowImageTimerTimer();
    // The fields as the analysis works on them, and back.
    AnalysedEntry ReadAnalysedEntry() const;
    void WriteAnalysedEntry(const AnalysedEntry& entry);
    // The colours and marks of a reset info panel.
    void ShowCallInfoCleared(bool correspondentCleared);
    void CallingButtonClick();
    void FindPrefixTimerTimer();
    // The clock's UTC reading, taken into mDate/mTime in real-time mode.
    void ShowClockReading(const QDateTime& utc);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ConnectHandlers();
    void ServeKeys(QWidget& field);

    // Change handlers.
    void CallingChange();
    void NameChange();
    void QTHChange();
    void Reportsent1Change();
    void Reportrcvd1Change();
    void StateChange();
    void State4Change(QLineEdit& field);
    void IOTAChange();
    void SQLViaChange();
    void eWorkedChange();
    void cbSWLModeClick();
    void ModeChange();
    void BandChange();
    void WorkInRealTimeClick();
    void SaveTimeUTCClick();
    void SetCallingColor();
    void NoneSaveKeyInterClick();
    // The locator field's change handler: the typed locator places the DX.
    void mMainPrefixChange();

    // Keys: true when the key is consumed.
    bool CallingKeyDown(QWidget* field, int key, Qt::KeyboardModifiers modifiers);
    bool CallingKeyPress(QWidget* field, int key, const QString& text, Qt::KeyboardModifiers modifiers);
    void FocusNeighbour(QWidget* field, int step);
    void FocusAtEnd(QLineEdit& field);
    bool HasTabStop(const QWidget* field) const;
    // A key typed into Name or QTH in the layout chosen for the DX; true when inserted.
    bool TypeInLayout(QWidget* field, const QString& text);
    void RestartFindPrefixTimer();
    CallAnalysisOptions AnalysisOptions() const;

    struct OwnSave;
    NewQsoPanel(std::unique_ptr<OwnSave> ownSave, QsoSaveController* saver, EntryPanelHooks& panelHooks,
                MessageDisplay& messages, QWidget* parent);

    std::unique_ptr<OwnSave> ownSave_;
    QsoSaveController& saver_;
    NewQsoEntryState& state_;
    CurrentLogInfo log_;
    QString qslInfoSwl_;
    int dxcc_ = 0;
    ExchangeFiles exchange_;
    ModeSelector modes_;
    BandSelector bands_;
    EntryPanelEvents events_;
    EntryPanelHooks& hooks_;
    MessageDisplay& messages_;
    std::function<CallAnalysisOptions()> analysisOptions_;
    QString noteCall_;          // the call the note was last written for
    bool writingAnalysis_ = false;
    bool workedBefore_ = false; // Calling on light green
    bool managerFound_ = false; // SQLVia on light green
    std::unique_ptr<PanelAnalysisHost> analysisHost_;
    std::unique_ptr<CallAnalysis> analysis_;
    std::vector<QWidget*> fieldOrder_;
    TypingLayout typingLayout_ = TypingLayout::AsTyped;
    QAction* callingButton_ = nullptr; // owned by Calling: re-runs the analysis
};
