/*
 * Builds the command objects around the main window and joins them through callbacks, signals,
 * progress jobs and startup and shutdown steps. Connect does this in one pass whose order matters:
 * objects made later take pointers to earlier ones, and where two need each other the later one is
 * plugged into a callback of the earlier. Steps and modules are gathered along the way and handed
 * to modules_.Initialize at the end. Problems with data files are collected meanwhile and shown by
 * two startup steps.
 */
#include "app/ProgramWiring.h"

#include "app/AudioRecorderCommands.h"
#include "app/AutomationCommands.h"
#include "app/AuxiliaryWindows.h"
#include "app/AwardCommands.h"
#include "app/AwardStatisticCommands.h"
#include "app/BandMapCommands.h"
#include "app/BeaconCommands.h"
#include "app/CallbookCommands.h"
#include "app/CallbooksBeyondLog.h"
#include "app/ClusterSpotCommands.h"
#include "app/ConfirmationServicesCommands.h"
#include "app/ContestCommands.h"
#include "app/ContestReportCommands.h"
#include "app/CwSkimmerCommands.h"
#include "app/CwTypeBarCommands.h"
#include "app/DatabaseFileChecks.h"
#include "app/DeveloperTrace.h"
#include "app/DigitalEntryCommands.h"
#include "app/DigitalModeCommands.h"
#include "app/DownloadCommands.h"
#include "app/EntryHelpers.h"
#include "app/GlobalSetupCommands.h"
#include "app/GridQuickSearch.h"
#include "app/LanCommands.h"
#include "app/LinkLibraryCommands.h"
#include "app/LogGridMenuItems.h"
#include "app/MainWindowDesktop.h"
#include "app/NewQsoPanel.h"
#include "app/OnlineUploadCommands.h"
#include "app/OutsideProgramCommands.h"
#include "app/PskReporterCommands.h"
#include "app/QslManagerCommands.h"
#include "app/QslMarkCommands.h"
#include "app/QslPrintCommands.h"
#include "app/ReferenceCommands.h"
#include "app/SatellitePanelCommand.h"
#include "app/SpotLookupCommands.h"
#include "app/SpotSendCommands.h"
#include "app/TelnetClusterCommands.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "app/ToolsMenuCommands.h"
#include "app/WebClusterCommands.h"
#include "app/WindowColors.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "core/ProgressJob.h"
#include "core/StepPlaces.h"
#include "data/TAdm.h"
#include "data/log/UserLists.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/qsl/TfmQSLInfo.h"
#include "lookup/LookupModule.h"
#include "lookup/PreviousContactsPanel.h"
#include "platform/DataFolder.h"
#include "platform/OutsideMessageServer.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QStatusBar>
#include <QDir>

#include <utility>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

// Files missing from the data folder are told before the databases open, which may fail for the same reason.
constexpr StepPlace kSeedingGaps{StepFlow::Startup, 850, "data folder gaps", StepGuard::Guarded};
// Once the reference tables and user lists are read, before the current log opens.
constexpr StepPlace kLoadProblems{StepFlow::Startup, 4350, "load problems", StepGuard::Guarded};

} // namespace

// The user lists get a callback instead of a window, because the window arrives only with Connect.
// The callback looks at window_ each time it is asked.
ProgramWiring::ProgramWiring(TAdm& adm, QObject* parent)
    : QObject(parent), adm_(adm), reference_(adm), logbook_(&adm, storage_),
      userLists_(TheUserLists(), [this](const QString& item) { return IsItemChecked(item); }) {
    modules_.Add(reference_);
    modules_.Add(logbook_);
}

// The user lists are reached through a function and are not owned here. RegisterJobs gave them a
// pointer to the progress window, which must not stay behind when this object goes.
ProgramWiring::~ProgramWiring() {
    TheUserLists().SetProgressSink(nullptr);
}

// Replaces the list of an earlier call. It has to be set before the data folder step runs, since
// that step takes the list and leaves it empty.
void ProgramWiring::SetSeedingGaps(const QStringList& missing) {
    seedingGaps_.Clear();
    for (const QString& file : missing)
        seedingGaps_.Add(file, QStringLiteral("missing: it could not be copied into the data folder "
                                              "(is the disk full?)"));
}

// Reads the stored state and not the live menu item. The name is the item plus "_Checked", so
// "Abc" is looked up as "Abc_Checked". Before there is a window the answer is true, and true is
// also the fallback passed for the stored value.
bool ProgramWiring::IsItemChecked(const QString& item) const {
    if (!window_)
        return true;
    return window_->FormStorage1().ReadValue(kWindow, item + QStringLiteral("_Checked"), true).toBool();
}

// To be called once. The lookup and station modules come first because ConnectSignals already uses
// both, and ConnectSignals in turn makes the telnet, callbook, download and reference commands
// that the rest of this method needs.
void ProgramWiring::Connect(TfmEditNewQso& window, TfmProgress& progress) {
    window_ = &window;
    lookup_ = std::make_unique<LookupModule>(adm_, logbook_.Session(), window.FormStorage1());
    modules_.Add(*lookup_);
    if (window.PreviousContacts)
        window.PreviousContacts->SetWorkedIndex(&lookup_->WorkedIndex());
    window.NewQSOPanel->SetCallbookSources(&lookup_->Callbooks());
    station_ = std::make_unique<StationModule>(adm_, window.FormStorage1());
    modules_.Add(*station_);
    fileChecks_ = new DatabaseFileChecks(adm_, window.Dialogs(), &window);
    // The steps run long after this line, so the lambda keeps its own copy of the pointer. The
    // checks must therefore exist before the step is added.
    steps_.Add(StartupPlace::CurrentLog, [checks = fileChecks_] { checks->Start(); });
    steps_.Add(ShutdownPlace::StopClock, [checks = fileChecks_] { checks->Stop(); });
    // Comes after the file checks are made, because the compacting job copies their pointer when
    // it is registered. A null copied here would stay null.
    RegisterJobs(progress);
    ConnectSignals(progress);
    ConnectStation();
    ConnectExternalCallbooks();
    clusterSpots_ = new ClusterSpotCommands(adm_, window, window, window, logbook_, *lookup_, *station_);
    // The telnet panel exists only since ConnectSignals. The spot, skimmer and band map commands
    // below take both this object and that panel, so they cannot move above this point.
    clusterSpots_->AttachTo(telnet_->Panel());
    new SpotSendCommands(adm_, window, window, window, telnet_->Panel(), *clusterSpots_);
    new CwSkimmerCommands(adm_, window, window, window, telnet_->Panel(), *clusterSpots_);
    new BandMapCommands(adm_, window, window, window, window, *clusterSpots_, telnet_->Panel(), *station_,
                        logbook_);
    desktop_ = new MainWindowDesktop(window, window, window, steps_);
    cwTypeBar_ = new CwTypeBarCommands(window, window, desktop_->Messages());
    recorder_ = new AudioRecorderCommands(window, desktop_->Messages());
    recorder_->AddSteps(steps_);
    // The recorder keys the transmitter through the station module without knowing it. The raw
    // pointer is valid only while station_ lives.
    recorder_->SetPtt = [station = station_.get()](bool on) { station->SetPtt(on); };
    colors_ = new WindowColors(window, window, window, window, window, steps_);
    colors_->FollowLogFont(clusterSpots_->Spots().Grid()->TelnetdxGrid, QStringLiteral("TelnetdxGrid.Font"));
    // The web cluster is looked up among the window's children, as no pointer to it is kept here.
    // When it is not found, or has no grid, its font is simply not followed.
    if (auto* web = window.findChild<WebClusterCommands*>(); web && web->DxGrid)
        colors_->FollowLogFont(*web->DxGrid, QStringLiteral("DxGrid.Font"));
    new AuxiliaryWindows(window, window, window);
    auto* beacons = new BeaconCommands(adm_, window, window, station_->Panel());
    beacons->SyncClock = [desktop = desktop_] { desktop->SyncNetworkTime(); };
    steps_.Add(ShutdownPlace::RigGivenBack, [beacons] { beacons->GiveRigBack(); });
    auto* awards =
        new AwardCommands(adm_, window, window, window, window, window, reference_.Startup().Finder());
    // The download commands were made before the award commands, so they could not take them in
    // their constructor. The callback is filled in here instead.
    downloads_->StartAwardFileImport = [awards](const QString& file) { awards->StartAwardFileImport(file); };
    auto* statistic = new AwardStatisticCommands(adm_, window, window, window, window, references_);
    auto* spotLookup = new SpotLookupCommands(adm_, window, window, window, clusterSpots_->Spots(),
                                              window.findChild<WebClusterCommands*>(), statistic);
    // PickedCallDue has a second receiver further down, the digital entry. Qt calls directly
    // connected receivers in the order of connection, so the spot lookup shows its result before
    // ShowMapCall runs.
    connect(&window, &TfmEditNewQso::PickedCallDue, spotLookup, &SpotLookupCommands::ShowPicked);
    contest_ = new ContestCommands(adm_, window, window, window, window, window, station_.get());
    // Needs both sides complete: the desktop was made above, and contest_ is also handed to the
    // digital entry below.
    contest_->PlugIntoDesktop(*desktop_);
    digital_ = new DigitalModeCommands(adm_, window, window, window, window, window, window, station_.get(),
                                       &desktop_->Messages());
    connect(&window, &TfmEditNewQso::LogOpening, digital_, &DigitalModeCommands::LogOpening);
    connect(&window, &TfmEditNewQso::LastQsoLinesChanged, digital_,
            &DigitalModeCommands::LastQsoLinesChanged);
    auto* digitalEntry = new DigitalEntryCommands(adm_, window, window, window, window, window, contest_);
    connect(&window, &TfmEditNewQso::PickedCallDue, digitalEntry, &DigitalEntryCommands::ShowMapCall);
    // Closed before the main window stores its menus, so the interface it gives back is what is kept.
    steps_.Add(ShutdownPlace::ChildWindows, [digital = digital_] { digital->CloseWindow(); });
    steps_.Add(StartupPlace::StartupWindows, [digital = digital_] { digital->OpenAtStart(); });
    ConnectEntryHelpers();
    AddReportSteps();
    // Stays behind the last steps_.Add and modules_.Add of this method, so that the modules start
    // with the whole list. ExtensionsInitialized follows only when Initialize has returned.
    modules_.Initialize(steps_);
    modules_.ExtensionsInitialized();
}

// The contest and digital windows close before the modules are told, while the modules they work
// with are still running. The tests allow for a shutdown without a finished Connect. The digital
// window is also closed by a shutdown step, so CloseWindow has to bear a second call.
void ProgramWiring::AboutToShutdown() {
    if (contest_)
        contest_->CloseContestWindow();
    if (digital_)
        digital_->CloseWindow();
    modules_.AboutToShutdown();
}

// Fills the table that turns a job number into the work behind it. The logbook adds its own jobs
// here, and the download commands add theirs later from ConnectSignals.
void ProgramWiring::RegisterJobs(TfmProgress& progress) {
    ProgressJobTable& jobs = progress.Jobs();
    // These locals are references to objects that outlive the call, so the lambdas may capture
    // them by reference and run later. A local value captured the same way would dangle once this
    // method returned.
    TAdm& adm = adm_;
    ReferenceStartup& references = reference_.Startup();
    UserListJobs& lists = userLists_;
    // A failure is kept in LastDatabaseError and shown through DatabaseErrorReported.
    jobs.Register(ProgressJob::OpenDatabases,
                  [&adm] { adm.OpenDatabases(QStringLiteral("admin"), QString()); });
    // The check's own connection would keep the files from being replaced.
    jobs.Register(ProgressJob::CompactDatabases, [&adm, checks = fileChecks_] {
        // Stop has to come before the compacting. The checks are not started again in this job.
        checks->Stop();
        adm.CompactDatabases();
    });
    jobs.Register(ProgressJob::LoadCountryTable, [&references] { references.LoadCountryTable(); });
    jobs.Register(ProgressJob::LoadUniqueCalls, [&references] { references.LoadUniqueCalls(); });
    jobs.Register(ProgressJob::LoadProvinceTable, [&references] { references.LoadProvinceTable(); });
    jobs.Register(ProgressJob::LoadFriends, [&lists] { lists.LoadFriends(); });
    jobs.Register(ProgressJob::LoadLotwUsers, [&lists] { lists.LoadLotwUsers(); });
    jobs.Register(ProgressJob::LoadEqslUsers, [&lists] { lists.LoadEqslUsers(); });
    jobs.Register(ProgressJob::LoadPzkUsers, [&lists] { lists.LoadPzkUsers(); });
    logbook_.RegisterJobs(jobs);
    // Closes the circle: adm_ asks for a job by number, the progress window runs it from the
    // table, and the work may lead back into adm_. The progress window is captured by reference
    // and must live as long as jobs can be asked for.
    adm_.RunJob = [&progress](int job) { return progress.RunJob(job); };
    TheUserLists().SetProgressSink(&progress);
}

// The order follows the constructors' needs: references before telnet, downloads before the QSL
// managers. The window is copied into a local so that the lambdas hold it and not this object. As
// the receiver in the connections it also ends them when it is destroyed.
void ProgramWiring::ConnectSignals(TfmProgress& progress) {
    TfmEditNewQso* window = window_;
    progress.SetErrorDisplay([window](const QString& message) { window->Dialogs().ShowError(message); });
    connect(&adm_, &TAdm::DatabaseErrorReported, window,
            [window](const QString& message) { window->Dialogs().ShowError(message); });
    // A repair that worked is reported as a warning, while a database failure above is shown as an
    // error.
    connect(&adm_, &TAdm::DatabaseRepaired, window,
            [window](const QString& report) { window->Dialogs().ShowWarning(report); });
    // Looked at once. Switching the mode on later creates no trace, and without it trace_ is not
    // set here.
    if (adm_.DeveloperMode) {
        trace_ = new DeveloperTrace(DataFolder::Path() + DeveloperTrace::FileName(), this);
        connect(&adm_, &TAdm::TraceWritten, trace_, &DeveloperTrace::WriteLine);
    }
    quickSearch_ = new GridQuickSearch(*window->DBGrid1, *window);
    // Closing the search clears the entry, which also brings back the whole log.
    quickSearch_->OnClosed = [window] {
        if (window->NewQSOPanel)
            window->NewQSOPanel->EmptyQSO.trigger();
    };
    qslMarks_ = new QslMarkCommands(adm_, *window, *window, *window);
    qslPrint_ = new QslPrintCommands(adm_, *window, *window, *window, *window, *window);
    new ConfirmationServicesCommands(adm_, *window, *window, *window, *window, *window);
    new ContestReportCommands(*window, *window, *window, *window);
    new LogGridMenuItems(adm_, *window, *window, *window);
    onlineUploads_ = new OnlineUploadCommands(adm_, *window, *window, *window, *window);
    pskReporter_ = new PskReporterCommands(*window, *window, *window);
    satellitePanel_ = new SatellitePanelCommand(*window, *window, adm_.ProgramDir);
    connect(quickSearch_, &GridQuickSearch::SearchFailed, window,
            [window](const QString& error) { window->Dialogs().ShowError(error); });
    callbook_ = new CallbookCommands(adm_, *window, *window, *window, *window, *window, progress);
    // Takes the QrzCd object from the lookup module, one of the reasons why Connect makes that
    // module before calling this method.
    ConnectCallbooksBeyondLog(adm_, *window, *window, *window, *window, *window, lookup_->QrzCd());
    references_ = new ReferenceCommands(adm_, *window, *window, *window, *window);
    telnet_ = new TelnetClusterCommands(adm_, *window, *window, *window, *window, references_);
    downloads_ = new DownloadCommands(adm_, *window, *window, *window, *window);
    // Lets the download commands open the bands and modes manager by triggering its menu action,
    // so it opens the same way as from the menu.
    downloads_->OpenBandsModesManager = [references = references_] {
        references->BandsModesmeneger1.trigger();
    };
    downloads_->AddSteps(steps_);
    downloads_->RegisterJobs(progress.Jobs());
    qslManagers_ = new QslManagerCommands(adm_, *window, *window, *window, *window, downloads_->Checks());
    // The QSL marks were made well before the managers, so the managers are handed over by
    // callback. The next callback does the same for the downloads, whose Checks() the managers
    // needed in their constructor.
    qslMarks_->EquipQslInfo = [managers = qslManagers_](TfmQSLInfo& dialog, const QString& call) {
        managers->EquipQslInfo(dialog, call);
    };
    downloads_->UploadFileToFtp = [managers = qslManagers_](const QString& file) { managers->UploadFileToFtp(file); };
    new GlobalSetupCommands(*window, *window, progress, station_.get(), *downloads_);
    (new OutsideProgramCommands(adm_, *window, *window, *window, *window))->AddSteps(steps_);
    (new LinkLibraryCommands(adm_, *window, *window, *window))->AddSteps(steps_);
    (new LanCommands(adm_, *window, *window, *window, *window, *window))->AddSteps(steps_);
    automation_ = new AutomationCommands(adm_, *window, *window, *window);
    tools_ = new ToolsMenuCommands(adm_, *window, *window, *window);
    tools_->AddSteps(steps_);
    connect(window->DBGrid1, &LogGridView::SortFailed, window,
            [window](const QString& error) { window->Dialogs().ShowError(error); });
}

// Joins the station and the entry panel in both directions: the rig reports frequency, mode and
// trouble to the window, while band changes and rotator requests go from the entry to the station.
void ProgramWiring::ConnectStation() {
    TfmEditNewQso* window = window_;
    TfmOmniRig& panel = station_->Panel();
    station_->AddToMainWindow(*window);
    connect(&panel, &TfmOmniRig::FrequencyChanged, window, &TfmEditNewQso::FrequencyChanged);
    connect(&panel, &TfmOmniRig::EntryModeChanged, window->NewQSOPanel, &NewQsoPanel::SetMode);
    // The sender chooses how long the message stays. In Qt a time of 0 keeps it until it is
    // cleared or replaced.
    connect(&panel, &TfmOmniRig::RigTrouble, window, [window](const QString& message, int shownMs) {
        window->statusBar()->showMessage(message, shownMs);
    });
    connect(&panel, &TfmOmniRig::RigReached, window, [window] {
        // Clears only a message about an unreachable rig. A text like "Rig 1 not reached: no
        // answer" goes, while an indexing message stays. The searched words must keep matching the
        // text RigTrouble sends, or the old trouble stays on screen.
        if (window->statusBar()->currentMessage().contains(QLatin1String(" not reached: ")))
            window->statusBar()->clearMessage();
    });
    // A band the operator picks retunes the rig once the field has settled.
    RigBandControl& bands = station_->BandControl();
    // QComboBox sends activated only for a choice by the user, not when the program sets the
    // field. With currentTextChanged, a band set by the program would be sent to the rig as a new
    // command.
    connect(&window->NewQSOPanel->Band, &QComboBox::activated, &bands,
            [&bands, window] { bands.BandClick(window->NewQSOPanel->Band.currentText()); });
    // Each band the entry takes selects its antenna.
    station_->CurrentBandText = [window] { return window->NewQSOPanel->Band.currentText(); };
    // Here currentTextChanged is right, because the antenna must follow the band whether the
    // operator or the program set it.
    connect(&window->NewQSOPanel->Band, &QComboBox::currentTextChanged, station_.get(),
            &StationModule::SelectBandAntenna);
    StationModule* station = station_.get();
    NewQsoPanel* entry = window->NewQSOPanel;
    // The station asks for the call at the moment it needs it, so it gets what the entry field
    // holds then and keeps no copy that could grow old.
    station->CurrentCall = [entry] { return entry->Calling.text(); };
    station->ReanalyseCall = [entry] { entry->CallingButtonClick(); };
    station->ExecModal = [window](QDialog& dialog) { return window->Dialogs().ExecModal(dialog); };
    entry->TurnRotator = [station](int azimuth, const QString& call) { station->TurnRotatorToDx(azimuth, call); };
    // Connected after SelectBandAntenna on the same signal, so for a new band the antenna is
    // selected first and FollowBand runs second.
    connect(&entry->Band, &QComboBox::currentTextChanged, station, [station] { station->FollowBand(false); });
    connect(station, &StationModule::StationMessage, window,
            [window](const QString& message) { window->Dialogs().ShowError(message); });
}

void ProgramWiring::ConnectExternalCallbooks() {
    TfmEditNewQso* window = window_;
    UlsCallbookReader& uls = lookup_->ExtCallbooks().Uls();
    // Messages stay for 15000 ms, that is 15 seconds, so indexing that takes longer outlasts its
    // own notice. The lambda holds only the window pointer and is copied into the connections
    // below.
    const auto show = [window](const QString& text) { window->statusBar()->showMessage(text, 15000); };
    connect(&uls, &UlsCallbookReader::IndexingStarted, window, [show](const QString& path) {
        show(QStringLiteral("Indexing the call book %1 ...").arg(QDir::toNativeSeparators(path)));
    });
    connect(&uls, &UlsCallbookReader::IndexFailed, window,
            [show](const QString&, const QString& error) { show(error); });
    // Analysing the entered call again repeats the lookup, now with the finished index. With only
    // blanks in the field there is nothing to ask, and the button is left alone.
    connect(&uls, &UlsCallbookReader::Indexed, window, [show, window](const QString& path, qint64 calls) {
        show(QStringLiteral("Call book %1 indexed: %2 calls").arg(QDir::toNativeSeparators(path)).arg(calls));
        // The entered call was asked before the index was ready.
        if (!window->NewQSOPanel->Calling.text().trimmed().isEmpty())
            window->NewQSOPanel->CallingButtonClick();
    });
}

// Fills the callbacks of helpers that belong to the window. callbook_ and station_ must be set by
// now, since their pointers are copied here and not looked up again.
void ProgramWiring::ConnectEntryHelpers() {
    EntryHelpers* helpers = window_->Helpers();
    CallbookCommands* callbook = callbook_;
    TfmOmniRig& rig = station_->Panel();
    helpers->SaveInCallbook = [callbook] { callbook->SaveincallbookNExecute(); };
    // Without a rig a frequency in the notes tunes nothing.
    helpers->TuneRig = [&rig](qint64 hz) {
        if (rig.CatActive())
            rig.SetRigFrequency(OmniRigParam::FREQ, int(hz));
    };
    // The number goes to the rig as it is, so the caller must already pass a mode in the rig
    // parameters' own numbering. With no active rig it is dropped.
    helpers->SetRigMode = [&rig](int mode) {
        if (rig.CatActive())
            rig.SetRigParam(mode);
    };
    // The tab order is set as a startup step and not at once, since the wiring is still going on
    // here.
    steps_.Add(StartupPlace::FieldOrder, [helpers] { helpers->ApplyTabOrder(); });
}

void ProgramWiring::AddReportSteps() {
    // std::exchange hands over the list and leaves an empty one behind, so the same gaps are not
    // shown twice. The lambda holds this object, which must still exist when the step runs.
    steps_.Add(kSeedingGaps, [this] { ShowProblems(std::exchange(seedingGaps_, {})); });
    // Joins the problems of the reference tables and of the user lists into one warning, so the
    // operator answers one dialog and not two. Taken before the loading jobs are done, it would
    // miss what they report.
    steps_.Add(kLoadProblems, [this] {
        LoadProblems problems = reference_.Startup().TakeLoadProblems();
        problems.Add(userLists_.TakeProblems());
        ShowProblems(problems);
    });
}

// With nothing to report no dialog appears, so an ordinary start is not interrupted. The steps can
// call it without testing first.
void ProgramWiring::ShowProblems(const LoadProblems& problems) const {
    if (problems.IsEmpty() || !window_)
        return;
    // arg applies to the first text only, because the call binds before the plus sign. The summary
    // is appended afterwards, so a percent sign in a file name there is not taken for a place
    // marker.
    window_->Dialogs().ShowWarning(
        QStringLiteral("Some files of the data folder %1 are missing or could not be read:\n\n")
            .arg(QDir::toNativeSeparators(DataFolder::Path())) +
        problems.Summary());
}
