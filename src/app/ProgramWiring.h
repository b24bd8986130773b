#pragma once

#include "core/LoadProblems.h"
#include "core/ModuleManager.h"
#include "core/StepRegistry.h"
#include "data/log/UserListJobs.h"
#include "logbook/LogbookModule.h"
#include "reference/ReferenceModule.h"
#include "widgets/FormStorage.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CallbookCommands;
class DatabaseFileChecks;
class ContestCommands;
class ClusterSpotCommands;
class DeveloperTrace;
class DownloadCommands;
class AutomationCommands;
class ToolsMenuCommands;
class CwTypeBarCommands;
class DigitalModeCommands;
class AudioRecorderCommands;
class GridQuickSearch;
class QslManagerCommands;
class TelnetClusterCommands;
class QslMarkCommands;
class QslPrintCommands;
class OnlineUploadCommands;
class PskReporterCommands;
class SatellitePanelCommand;
class LookupModule;
class MainWindowDesktop;
class WindowColors;
class ReferenceCommands;
class StationModule;
class TAdm;
class TfmEditNewQso;
class TfmProgress;

// The program put together: the modules in their order, the routines of the
// numbered jobs, and the connections that take what the lower folders
// announce to the user (database errors, the developer trace, the log grid's
// typing and failed sorts, problems met while reading the data files). main()
// and the start-up tests build the program through it, so the tests run what
// the user runs.
class ProgramWiring : public QObject {
    Q_OBJECT
public:
    explicit ProgramWiring(TAdm& adm, QObject* parent = nullptr);
    ~ProgramWiring() override;

    // The steps the main window's deferred start-up and close query run.
    const StepRegistry& Steps() const { return steps_; }
    ReferenceModule& Reference() { return reference_; }
    // The current log, the save pipeline and the log's jobs; the main window shows them.
    LogbookModule& Logbook() { return logbook_; }
    // Null until Connect: it follows the log module's current log.
    LookupModule* Lookup() const { return lookup_.get(); }
    // Null until Connect: the rigs and their panel.
    StationModule* Station() const { return station_.get(); }
    // Null until Connect: the automation objects outside programs drive the entry through.
    AutomationCommands* Automation() const { return automation_; }
    ToolsMenuCommands* Tools() const { return tools_; }
    CwTypeBarCommands* CwTypeBar() const { return cwTypeBar_; }
    AudioRecorderCommands* Recorder() const { return recorder_; }

    // Files the seeding of the data folder could not copy.
    void SetSeedingGaps(const QStringList& missing);

    // Binds the jobs to the progress window, connects the main window and
    // initializes the modules. Once, after both windows exist.
    void Connect(TfmEditNewQso& window, TfmProgress& progress);
    // At exit.
    void AboutToShutdown();

    // Whether the main window's menu item is checked, as stored ("<item>_Checked");
    // an item never stored counts as checked.
    bool IsItemChecked(const QString& item) const;

    GridQuickSearch* QuickSearch() const { return quickSearch_; }
    // The QSL items of the grids' menus; null until Connect.
    QslMarkCommands* QslMarks() const { return qslMarks_; }
    QslPrintCommands* QslPrint() const { return qslPrint_; }
    OnlineUploadCommands* OnlineUploads() const { return onlineUploads_; }
    PskReporterCommands* PskReporting() const { return pskReporter_; }
    QslManagerCommands* QslManagers() const { return qslManagers_; }
    SatellitePanelCommand* SatellitePanel() const { return satellitePanel_; }
    // The local call book's commands of the main window; null until Connect.
    CallbookCommands* Callbook() const { return callbook_; }
    DeveloperTrace* Trace() const { return trace_; }
    // The window's tray, hot keys and outside-program socket; null until Connect.
    MainWindowDesktop* Desktop() const { return desktop_; }
    // Colours, fonts and skins of the main window; null until Connect.
    WindowColors* Colors() const { return colors_; }
    // The reference-table, band-table and band-plan commands; null until Connect.
    ReferenceCommands* References() const { return references_; }
    // The reference lists on the internet and the update checks; null until Connect.
    DownloadCommands* Downloads() const { return downloads_; }
    // The telnet spots, their grid and hand-over; null until Connect.
    ClusterSpotCommands* ClusterSpots() const { return clusterSpots_; }
    // The contest window, its rules and plug-in; null until Connect.
    ContestCommands* Contest() const { return contest_; }

private:
    void RegisterJobs(TfmProgress& progress);
    void ConnectSignals(TfmProgress& progress);
    void AddReportSteps();
    // The rig panel to the entry panel and the main window's rig controls.
    void ConnectStation();
    // The entry helpers' call book, rig and start-up step.
    void ConnectEntryHelpers();
    // The outside call books' indexing to the status bar and the entered call.
    void ConnectExternalCallbooks();
    // One warning naming each file, when anything went wrong.
    void ShowProblems(const LoadProblems& problems) const;

    TAdm& adm_;
    StepRegistry steps_;
    ReferenceModule reference_;
    FormStorage storage_;
    LogbookModule logbook_;
    std::unique_ptr<LookupModule> lookup_;
    std::unique_ptr<StationModule> station_;
    DatabaseFileChecks* fileChecks_ = nullptr;
    ModuleManager modules_;
    UserListJobs userLists_;
    LoadProblems seedingGaps_;
    TfmEditNewQso* window_ = nullptr;
    GridQuickSearch* quickSearch_ = nullptr;
    AutomationCommands* automation_ = nullptr;
    ToolsMenuCommands* tools_ = nullptr;
    CwTypeBarCommands* cwTypeBar_ = nullptr;
    DigitalModeCommands* digital_ = nullptr;
    AudioRecorderCommands* recorder_ = nullptr;
    QslMarkCommands* qslMarks_ = nullptr;
    QslPrintCommands* qslPrint_ = nullptr;
    OnlineUploadCommands* onlineUploads_ = nullptr;
    PskReporterCommands* pskReporter_ = nullptr;
    QslManagerCommands* qslManagers_ = nullptr;
    SatellitePanelCommand* satellitePanel_ = nullptr;
    CallbookCommands* callbook_ = nullptr;
    ReferenceCommands* references_ = nullptr;
    DownloadCommands* downloads_ = nullptr;
    DeveloperTrace* trace_ = nullptr;
    ContestCommands* contest_ = nullptr;
    MainWindowDesktop* desktop_ = nullptr;
    WindowColors* colors_ = nullptr;
    ClusterSpotCommands* clusterSpots_ = nullptr;
    TelnetClusterCommands* telnet_ = nullptr;
};
