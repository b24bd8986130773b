#pragma once

#include "app/MainClock.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowSaveHooks.h"
#include "app/MainWindowServices.h"
#include "app/MainWindowState.h"
#include "core/ProgressJob.h"
#include "core/StepRegistry.h"
#include "data/settings/TIni.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/LogbookModule.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "logbook/grid/QslColorSettings.h"
#include "widgets/FormStorage.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class AdifImportJob;
class EntryHelpers;
class GridColumnsDialog;
class GridLayoutStore;
class LogExportCommands;
class LogGridEditing;
class LogMaintenanceJobs;
class LogGridModel;
class LogGridView;
class LogbookView;
class MainWindowArranger;
class MainWindowEntryHooks;
class MessageBoxDialogs;
class MessageDisplay;
class NewQsoPanel;
class OperatorDialogs;
class GridEditHooks;
class PreviousContactsEditing;
class PreviousContactsPanel;
class PskReporter;
class QComboBox;
class SaveLearning;
class WindowShortcutKeys;
class QLabel;
class QMenu;
class TAdm;
class QTabWidget;
class QTableView;
class TfmGrigColor;

// The main window: a coordinator over the new-QSO panel, the log grid DBGrid1,
// the clock and the current log. Start-up, shut-down, the log opening and the
// layout live in classes of their own; the handlers here delegate to them.
// The commands take only the parts they use: the window's menu items,
// controls, state, the objects it lends (MainWindowHost) and what it does on
// request (MainWindowActions).
class TfmEditNewQso : public QMainWindow,
                      public MainMenuItems,
                      public MainWindowControls,
                      public MainWindowState,
                      public MainWindowHost,
                      public MainWindowActions {
    Q_OBJECT
public:
    explicit TfmEditNewQso(MainWindowServices services = {}, QWidget* parent = nullptr);
    ~TfmEditNewQso() override;

    // FDxTimeDiff of the entered call, kept by the entry panel.
    double DxTimeDiff() const override;
    LogGridModel& LogModel() override { return *logModel_; }
    CurrentLogSession& CurrentLog() override { return session_; }
    // The log's module: the current log, the save pipeline and the log's jobs.
    LogbookModule& Logbook() override { return logbook_; }
    FormStorage& FormStorage1() override { return formStorage_; }
    TIni& MainIni() override { return mainIni_; }
    OperatorDialogs& Dialogs() override { return *dialogs_; }
    MainWindowEntryHooks& EntryHooks() override { return *entryHooks_; }
    // The start-up and shut-down steps of the modules, by their places.
    const StepRegistry& ModuleSteps() const override { return *steps_; }
    // The selector's value: a log name, or "0" for the first log.
    QString LogNameValue() const override { return logNameValue_; }
    void SetLogNameValue(const QString& value) override;
    const QslColorSettings& QslColors() const { return qslColors_; }
    QDateTime Now() const;
    // TAdm.FindTerritory: country, zones and position of a call on a date.
    static bool FindTerritory(const QString& call, const QDate& date, TFindTerritory& result);
    // Runs a numbered long job in the progress window when a routine is bound
    // to it; -1 when none is.
    int RunJob(int job) const override;

    // --- Layout -------------------------------------------------------------------
    // Interface modes, panel places, the map area and the window's position.
    MainWindowArranger& Arranger() override { return *arranger_; }
    void ArrangeLayout();
    // The same from a menu item: an error is shown.
    void ArrangeLayoutReported() override;

    // --- Start-up -----------------------------------------------------------------
    void FormShow();
    void StartTimerTimer();
    void ApplyLanguage() override;
    // Reads the QSL colours of the log grids from the settings store.
    void ReadQslColors() override;
    void StoreGridLayouts(bool save) override;

    // --- Logs -----------------------------------------------------------------------
    void OpenCurrentLog() override;
    void LogNameCloseUp();
    void ReopenLogTable();
    void Openlog1Click() override;
    void Createnewlog1Click();
    void Logcomfigure1Click();
    void Emptylog1Click();
    void CompactandRepairDatabase1Click();
    void Importfromtextfile1Click();
    void ImportFromAdif1Click();
    // The ADIF import (job 5), bound to this window; null without a data module.
    AdifImportJob* AdifImport() { return logbook_.AdifImport(); }
    // The entry panel's mode list from the mode table.
    void FillModeList() override;
    // Re-reads the log list into the selector.
    void FillLogSelector() override;

    // --- Log maintenance runs (progress jobs that re-open the log afterwards) -------
    void ComputeDXCCfromcallsign1Click() { RunJob(ProgressJob::UpdateLogTerritory); }
    void UpdatingfieldStatefrominternalCallbook1Click();
    void UpdatefieldsQSLManagerfromManagertable1Click() { RunJob(ProgressJob::UpdateLogQslManagers); }
    void UpdatefieldState1Click() { RunJob(ProgressJob::UpdateLogStates); }
    void Updatethedatainthecurrentlog1Click() { RunJob(ProgressJob::NormaliseLog); }
    void UpdateCallBookFlom1Click() { RunJob(ProgressJob::UpdateCallbookFromLog); }
    // The routines of the maintenance jobs, bound to this window; null without a data module.
    LogMaintenanceJobs* MaintenanceJobs() { return logbook_.MaintenanceJobs(); }

    // --- Rig frequency -------------------------------------------------------------------
    // A frequency item was clicked: the choice is stored and used from now on.
    void FreqformatClick(FrequencyFormat format);
    // Writes a rig frequency (Hz) into the band field in the chosen format.
    void FrequencyChanged(int hz) override;

    // --- Clock ------------------------------------------------------------------------
    void Timer1Timer() override;
    const MainClock::Reading& LastClockReading() const { return lastReading_; }

    // --- Picked calls -------------------------------------------------------------------
    // The call picked in a grid or window while no call is entered: info panel,
    // previous contacts of a log row.
    void FinMapTimerTimer();
    // Toggles of the user lists: a checked list is loaded at once.
    void UserListItemClick(QAction& item, int job);

    // --- Grid ---------------------------------------------------------------------------
    void ds_LogTableDataChange(qint64 key, int row);
    // The grid's current row announced again, after rows came or went under it.
    void GridCurrentRowChanged() override;
    void actSetGridColorExecute();
    // Delete key of the log grid: the selected contacts, after asking.
    void DeleteRecordExecute();
    void FilterSetupExecute();
    void Selectall1Click();
    void ColumnsCustomizingExecute();
    LogGridEditing& GridEditing() { return *gridEditing_; }
    // Null when the window was built without the data module.
    LogGridEditing* GridEditingIfAny() const override { return gridEditing_.get(); }
    // What editing from the log grids asks of the windows built later; null without a data module.
    GridEditHooks* EditHooks() override;
    // The save's questions that windows opened later answer.
    PluggedSaveHooks& SaveHooks() override { return logbook_.SaveHooks(); }

    // --- Entry helpers ------------------------------------------------------------------------
    // Suggestions, waiting list, listening mode, field order, keyboard layout.
    EntryHelpers* Helpers() const override { return helpers_.get(); }

    // --- Exports ---------------------------------------------------------------------------
    // The export commands and their menu items.
    LogExportCommands& Exports() override { return *exports_; }
    void ExporttoAdif1Click();
    void ExportLogRange(bool Auto) override;
    void Adinf1Click() { ExportLogRange(false); }
    void ExportlogtoWSJTXonlymodeJT91Click();
    void ExportLogTojt65hfcomfort1Click();
    void ExporttoWixWLog1Click();
    void SavetoExcel2Click();
    void SavetoExelselected1Click();
    void SavetoExcel1Click();

    // --- PSK Reporter --------------------------------------------------------------------------
    // A call the digital window heard: the entry's mode, the frequency in hertz, the flags (64).
    void ReportToPskReporter(const QString& Call, const QString& Mode, const QString& Freq,
                             int Flags) override;
    void SetPskReporter(PskReporter* reporter) override;

    // --- Shut-down -----------------------------------------------------------------------
    // The close query; false keeps the window open.
    bool FormCloseQuery();
    // Whether the entry may be left: true without a call in it, else the operator's answer.
    bool LeaveUnsavedEntry();
    void FormClose();
    void FormDestroy();
    void Close1Click() { close(); }
    // The session ends (a termination signal): the close query asks nothing,
    // the entry stays in the settings files as at every close. True once closed.
    void SessionEnding() override;
    bool CloseAtSessionEnd() override;
    void LanguageItemClick(int language);
    void Createlogbackup1Click();
    void VORNIKBackup31Click();
    void AboutClick();

public slots:
    // Another start of the program asked this one to come to the front.
    void BringToFront();

signals:
    // FinMapTimer fired for a call picked outside the log grid (FLookupSource
    // names where) while no call is entered.
    void PickedCallDue(int source);
    // A log is about to be opened: windows that read the open log close.
    void LogOpening();
    // FLastQsoLines holds a new last contact (a save, or the log grid on its last row).
    void LastQsoLinesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void ConnectHandlers();
    void SetupGridMenuItems();
    // "Common settings for all LOGs": kept in the settings store, applied when toggled.
    void SetupGridLayoutItem();
    void SetupFreqFormatItems();
    // Items whose windows or helpers are not there yet stay out of the menus.
    void HideUnfinishedItems();
    bool HasBackupProgram() const;
    // Runs a command; an error it throws is shown to the operator.
    void RunReported(const std::function<void()>& action);
    void ShowNoLog();
    // The entry panel's shortcuts as the window's own, working from any control.
    void InstallEntryShortcuts();
    // The previous-contacts panel under the entry and what it follows.
    void CreatePreviousContacts(TAdm& adm);
    void ConnectPreviousContacts();
    // The stored "Internal reference books" choice and the learning it governs.
    void SetupInternalReferenceBooks();
    void SetupUserListItems();
    // The window's part of the call analysis: station, keyboard, language, manager table.
    void SetupCallAnalysis();
    // The stored QSL text of listening reports, for the save.
    void ReadQslInfoSwl();
    bool RunAfterExit(const QString& program, const QStringList& arguments) const;

    MainWindowServices services_;
    std::unique_ptr<MessageBoxDialogs> ownDialogs_;
    StepRegistry noSteps_;
    OperatorDialogs* dialogs_ = nullptr;
    const StepRegistry* steps_ = nullptr;
    FormStorage formStorage_;
    TIni mainIni_;
    MainClock clock_;
    MainClock::Reading lastReading_;
    QslColorSettings qslColors_;
    // The log's module given by the program, else one of the window's own.
    std::unique_ptr<LogbookModule> ownLogbook_;
    LogbookModule& logbook_;
    CurrentLogSession& session_;
    std::unique_ptr<LogbookView> logView_;
    QString logNameValue_ = QStringLiteral("0");
    bool shown_ = false;
    bool closing_ = false;
    bool sessionEnding_ = false;
    bool emptyLogFileTold_ = false;
    bool entryLeft_ = false; // the operator already agreed to leave the unsaved entry
    LogGridModel* logModel_ = nullptr;
    std::unique_ptr<MainWindowEntryHooks> entryHooks_;
    // Declared after the hooks it calls, so it goes first at destruction.
    std::unique_ptr<NewQsoPanel> panel_;
    QPointer<TfmGrigColor> colorWindow_;
    std::unique_ptr<GridLayoutStore> gridLayouts_;
    std::unique_ptr<PreviousContactsEditing> gridEditHooks_;
    std::unique_ptr<MessageDisplay> gridEditMessages_;
    std::unique_ptr<LogGridEditing> gridEditing_;
    std::unique_ptr<LogExportCommands> exports_;
    QPointer<GridColumnsDialog> logColumnsDialog_;
    std::unique_ptr<SaveLearning> learning_;
    std::unique_ptr<WindowShortcutKeys> shortcutKeys_;
    std::unique_ptr<MainWindowArranger> arranger_;
    // Declared after the panel whose fields it serves, so it goes first.
    std::unique_ptr<EntryHelpers> helpers_;
    // Plugged in by the program's wiring, whose commands go after the window's own destructor.
    QPointer<PskReporter> pskReporter_;
};

// The one main window of the run; null before start-up creates it.
TfmEditNewQso* fmEditNewQso();
