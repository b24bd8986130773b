/*
 * Runs the logbook's main window, from building its actions, entry panel and grids to the
 * shut-down. FormCreate wires everything; the first showing does the layout and then starts the
 * deferred start-up through StartTimer. Commands that change the log select it in the session and
 * end in OpenCurrentLog, which resets the window before it opens the new table. Row changes in the
 * grid reach the info panel through FinMapTimer, with FLookupSource telling where the pick came
 * from. Closing asks about an unsaved entry, runs the shut-down steps and lets FormClose start
 * follow-up programs according to the flags set before.
 */
#include "app/TfmEditNewQso.h"
#include "core/StepRegistry.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/entry/QsoSaveController.h"
#include "logbook/edit/GridEditHooks.h"
#include "logbook/services/pskreporter/PskReporter.h"
#include "widgets/FormTranslator.h"

#include "app/AppLogging.h"
#include "app/DeferredStartup.h"
#include "app/EmptyLogFileNotice.h"
#include "app/EntryHelpers.h"
#include "app/KeyboardLanguage.h"
#include "app/LayoutMenuItems.h"
#include "app/LogExportCommands.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowEntryHooks.h"
#include "app/MainWindowLayout.h"
#include "app/MainWindowShutdown.h"
#include "app/MessageBoxDialogs.h"
#include "app/NewQsoPanel.h"
#include "app/PreviousContactsEditing.h"
#include "app/RangeOnMap.h"
#include "app/TAboutBox.h"
#include "app/TFmSplash.h"
#include "app/TfmProgress.h"
#include "app/WindowShortcutKeys.h"
#include "core/FileHelpers.h"
#include "core/ProgressJob.h"
#include "core/StepPlaces.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QslManagerLookup.h"
#include "data/log/UserListJobs.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/LogbookView.h"
#include "logbook/TLogsConfigurationForm.h"
#include "logbook/TNewLogForm.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/entry/SaveLearning.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "logbook/formats/adif/TfmImportADIF.h"
#include "logbook/formats/text/TfmImportFromTextFile.h"
#include "logbook/grid/CurrentLogAppender.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/QslColorStore.h"
#include "logbook/grid/TfmFilterForm.h"
#include "logbook/grid/TfmGrigColor.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "logbook/maintenance/TfmUpdateLogFromCallbook.h"
#include "lookup/PreviousContactsDisplay.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/ColorRef.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/MessageDisplay.h"
#include "widgets/OperatorDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// Names the first window constructed; a later one does not replace it, and the destructor clears
// the pointer only for the window it names.
TfmEditNewQso* g_mainWindow = nullptr;

// Serves as the window's object name and as the section of its stored settings. Another value
// would make the settings saved so far unreachable.
const QString kWindow = QStringLiteral("TfmEditNewQso");

// Helper programs of the program's own family, looked for in the data folder.
const QString kUpdaterProgram = QStringLiteral("vornik-updater");
const QString kBackupProgram = QStringLiteral("vornik-backup");

// The position in this array is the language number: it becomes the action's data, the value of
// TAdm's Language and the index into LanguageItems. Both arrays must keep the same order, and the
// loop in FormCreate counts on ten entries in each.
const char* const kLanguageItems[] = {"English1", "Russian1",   "Spanish1",   "Czech1",   "Polski1",
                                      "Ukraine",  "Hungarian1", "Portugues1", "Italian1", "China1"};
const char* const kLanguageNames[] = {"English", "Русский",    "Spanish",   "Czech",   "Polski",
                                      "Украинский", "Magyar", "Portugues", "Italian", "China"};

// Used before the action's handler is connected, so setting the first check mark runs no command
// and stores nothing.
void SetupAction(QAction& action, const char* name, const QString& text, bool checkable = false,
                 bool checked = false) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(text);
    action.setCheckable(checkable);
    action.setChecked(checked);
}

// Messages of the grid editing go through the window's own dialogs.
class DialogMessages : public MessageDisplay {
public:
    explicit DialogMessages(OperatorDialogs& dialogs) : dialogs_(dialogs) {}
    void ShowMessage(const QString& message) override { dialogs_.ShowMessage(message); }

private:
    OperatorDialogs& dialogs_;
};

// The log's module asks the main window what only the window knows.
class MainWindowLogView : public LogbookView {
public:
    explicit MainWindowLogView(TfmEditNewQso& window) : window_(window) {}

    void DropDownLogSelector() override { window_.Openlog1Click(); }
    // Opens the table again and forgets the last analysed call, so that a call still standing in
    // the entry is looked up against the reopened log. An empty entry is left as it is.
    void ReopenCurrentLog() override {
        NewQsoPanel& panel = *window_.NewQSOPanel;
        window_.OpenCurrentLog();
        panel.EntryState().LastAnalysedCall.clear();
        const QString call = panel.Calling.text().trimmed();
        if (!call.isEmpty())
            panel.AnalyseCall(call);
    }
    FrequencyFormat Format() const override { return window_.NewQSOPanel->Bands().Format(); }
    // Returns an empty string when the operator cancels the file dialog.
    QString ChooseStateFile() override {
        return QFileDialog::getOpenFileName(&window_, QString(), QString(), QStringLiteral("*.csv (*.csv)"));
    }
    bool RunImportDialog(TfmImportADIF& dialog) override {
        return window_.Dialogs().ExecModal(dialog) == QDialog::Accepted;
    }
    int RunJob(int job) override { return window_.RunJob(job); }
    void ShowMessage(const QString& message) override { window_.Dialogs().ShowMessage(message); }

private:
    TfmEditNewQso& window_;
};

} // namespace

TfmEditNewQso* fmEditNewQso() {
    return g_mainWindow;
}

// Uses the logbook module handed in with the services, or makes its own when there is none.
// ownLogbook_, logbook_ and session_ are each derived from a member before them, and members are
// initialised in the order of their declaration, so services_ and formStorage_ must stay declared
// ahead of these three.
TfmEditNewQso::TfmEditNewQso(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), MainMenuItems(this), services_(std::move(services)),
      ownLogbook_(services_.Logbook ? nullptr : std::make_unique<LogbookModule>(Adm(), formStorage_)),
      logbook_(services_.Logbook ? *services_.Logbook : *ownLogbook_), session_(logbook_.Session()) {
    // The global pointer is set after FormCreate, so code called during the building of the first
    // window still gets null from fmEditNewQso.
    FormCreate();
    if (!g_mainWindow)
        g_mainWindow = this;
}

TfmEditNewQso::~TfmEditNewQso() {
    FormDestroy();
    // The module may belong to someone else and live on, so it must let go of logView_, which dies
    // with this window.
    logbook_.AttachView(nullptr);
    // The grid lets go of the module's model, which may go first.
    DBGrid1->SetLogModel(nullptr);
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

// Builds the window in an order that matters: dialogs and steps first, because later objects take
// them; then the actions, the grid with its model, the hooks and the entry panel; then the menus
// and panels. Signals are connected near the end, when the objects they join exist. Objects needed
// earlier than they are made are passed as functions and looked up when called.
void TfmEditNewQso::FormCreate() {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("VORNIK Zur 3"));
    resize(1200, 780);

    if (!services_.Dialogs)
        ownDialogs_ = std::make_unique<MessageBoxDialogs>(this);
    // Dialogs from the services win over the window's own message boxes; noSteps_ likewise stands
    // in when no step registry was given, so steps_ is never null.
    dialogs_ = services_.Dialogs ? services_.Dialogs : ownDialogs_.get();
    steps_ = services_.Steps ? services_.Steps : &noSteps_;
    connect(&mainIni_, &TIni::WriteFailed, this,
            [this](const QString& message) { dialogs_->ShowError(message); });

    FRunBackupOnClose = false;

    SetupAction(Openlog1, "Openlog1", QStringLiteral("Open log"));
    SetupAction(Createnewlog2, "Createnewlog2", QStringLiteral("Create new log"));
    SetupAction(LogsConfiguration1, "LogsConfiguration1", QStringLiteral("Logs Configuration"));
    SetupAction(Emptylog1, "Emptylog1", QStringLiteral("Clear log"));
    SetupAction(CompactandRepairDatabase1, "CompactandRepairDatabase1",
                QStringLiteral("Compact and Repair Database"));
    SetupAction(Importfromtextfile1, "Importfromtextfile1", QStringLiteral("Import from text file"));
    SetupAction(ImportFromAdif1, "ImportFromAdif1", QStringLiteral("Import from Adif"));
    SetupAction(Createlogbackup1, "Createlogbackup1", QStringLiteral("Create log backup"));
    SetupAction(FilterSetup, "FilterSetup", QStringLiteral("Filter setup"));
    SetupAction(ComputeDXCCfromcallsign1, "ComputeDXCCfromcallsign1",
                QStringLiteral("Compute DXCC from callsign "));
    SetupAction(UpdatingfieldStatefrominternalCallbook1, "UpdatingfieldStatefrominternalCallbook1",
                QStringLiteral("Update fields \"State\",\"Name\",\"QTH\",\"Manager\" and \"Grid\" from "
                               "internal Callbook"));
    SetupAction(UpdatefieldsQSLManagerfromManagertable1, "UpdatefieldsQSLManagerfromManagertable1",
                QStringLiteral("Update fields \"QSL Manager\"  from Manager table "));
    SetupAction(UpdatefieldState1, "UpdatefieldState1",
                QStringLiteral("Update the field \"State\" from \".csv\" file"));
    SetupAction(Updatethedatainthecurrentlog1, "Updatethedatainthecurrentlog1",
                QStringLiteral("Update the data in the log"));
    SetupAction(UpdateCallBookFlom1, "UpdateCallBookFlom1", QStringLiteral("Update CallBook from Log"));
    SetupAction(Close1, "Close1", QStringLiteral("Exit"));
    SetupAction(AEditQso, "AEditQso", QStringLiteral("Edit Qso"));
    SetupAction(Quickeditcontact1, "Quickeditcontact1", QStringLiteral("Quick edit contact"));
    SetupAction(GlobalEditLog, "GlobalEditLog", QStringLiteral("Global Edit"));
    SetupAction(CopyAnotherLog, "CopyAnotherLog", QStringLiteral("Copy to another log"));
    SetupAction(Standartscreensize, "Standartscreensize", QStringLiteral("Standard interface"), true, true);
    Standartscreensize.setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    SetupAction(CommonsettingsforallLOGs1, "CommonsettingsforallLOGs1",
                QStringLiteral("Common settings for all LOGs"), true, true);
    SetupAction(AutosavelogtoADIF1, "AutosavelogtoADIF1", QStringLiteral("Save in ADIF on exit"), true, true);
    SetupAction(VORNIKBackup31, "VORNIKBackup31", QStringLiteral("Save to VORNIK_Backup3 on exit"), true);
    SetupAction(actSetGridColor, "actSetGridColor", QStringLiteral("QSL CFM Log Color"));
    SetupAction(QSLjpg1, "QSLjpg1", QStringLiteral("QSL -> jpg"));
    QSLjpg1.setVisible(false);
    SetupAction(Fldigi2, "Fldigi2", QStringLiteral("Fldigi"));
    Fldigi2.setVisible(false);
    SetupAction(Onlinehelp1, "Onlinehelp1", QStringLiteral("On-line help"));
    Onlinehelp1.setVisible(false);
    SetupAction(AboutItem, "About", QStringLiteral("About"));
    LanguageGroup.setExclusive(true);
    // The tag is both the array position and the language number that LanguageItemClick receives.
    // The actions are owned by LanguageItems; the group merely keeps one of them checked.
    for (int tag = 0; tag < 10; ++tag) {
        auto item = std::make_unique<QAction>(QString::fromUtf8(kLanguageNames[tag]));
        item->setObjectName(QString::fromLatin1(kLanguageItems[tag]));
        item->setCheckable(true);
        item->setData(tag);
        LanguageGroup.addAction(item.get());
        LanguageItems.push_back(std::move(item));
    }

    LogName = new QComboBox(this);
    LogName->setObjectName(QStringLiteral("LogName"));
    LogName->setEditable(false);
    // The model belongs to the logbook module and not to the window, which is why the destructor
    // takes it away from the grid.
    logModel_ = &logbook_.LogModel();
    DBGrid1 = new LogGridView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetLogModel(logModel_);
    // A saved contact's row is shown where the grid ends.
    connect(&logbook_.Appender(), &CurrentLogAppender::RowShown, DBGrid1, &LogGridView::GoLast);
    logView_ = std::make_unique<MainWindowLogView>(*this);
    logbook_.AttachView(logView_.get());

    MainWindowEntryHooks::LogGrid logGrid;
    // Leaves a temporary view of the log first, then moves to its end, so the last row is that of
    // the whole table. ReopenLogTable can throw DatabaseError through this hook.
    logGrid.ReturnToLastRow = [this] {
        ReopenLogTable();
        DBGrid1->GoLast();
    };
    logGrid.DataChange = [this] {
        GridCurrentRowChanged();
    };
    // The helpers are created further down, so the hooks get a function that fetches them at the
    // time of use.
    entryHooks_ = std::make_unique<MainWindowEntryHooks>([this] { return Helpers(); }, std::move(logGrid));
    panel_ = std::make_unique<NewQsoPanel>(logbook_.Saver(), *entryHooks_, *dialogs_, this);
    NewQSOPanel = panel_.get();
    NewQSOPanel->setObjectName(QStringLiteral("NewQSOPanel"));
    NewQSOPanel->SetTerritoryLookup(&TfmEditNewQso::FindTerritory);
    // Without a data module the lookup answers false, the same as a prefix that was not found.
    NewQSOPanel->Analysis().SetPrefixLookup(
        [](const QString& prefix, const QDate& date, TFindTerritory& result) {
            return Adm() && Adm()->FindTerritoryByPrefix(prefix, date, result);
        });

    gridEditMessages_ = std::make_unique<DialogMessages>(*dialogs_);
    // Grid editing and previous contacts need the data module. Without it gridEditing_,
    // gridEditHooks_ and PreviousContacts stay null, and the code that uses them has to test for
    // that.
    if (TAdm* adm = Adm()) {
        // PreviousContacts is created a few lines below, so the hooks receive functions that read
        // the members when called and not their present values.
        gridEditHooks_ = std::make_unique<PreviousContactsEditing>(
            [this] { return DBGrid2; }, [this] { return PreviousContacts; }, FinMapTimer);
        gridEditing_ = std::make_unique<LogGridEditing>(*adm, *DBGrid1, *NewQSOPanel, *gridEditMessages_,
                                                        *gridEditHooks_, this);
        gridEditing_->RunDialog = [this](QDialog& dialog) { return dialogs_->ExecModal(dialog); };
        gridEditing_->Confirm = [this](const QString& question) { return dialogs_->Confirm(question); };
        CreatePreviousContacts(*adm);
    }

    exports_ = std::make_unique<LogExportCommands>(LogExportCommands::Window{
        *this, *dialogs_, formStorage_, session_, *DBGrid1, [this] { return DBGrid2; },
        [this] { return Now(); }, [this] { Openlog1Click(); }});
    arranger_ = std::make_unique<MainWindowArranger>(*this, *this, *this, *this, *this, *this, formStorage_);
    exports_->ShowRangeOnDxAtlas = [this](const QDate& from, const QDate& to) {
        ShowRangeOnDxAtlas(*this, *this, from, to);
    };
    MainWindowLayout::BuildMenus(*this, *this, *this, *this);
    MainWindowLayout::BuildPanels(*this, *this, *this);
    // The helpers get the time of the latest clock tick from lastReading_, so they use the reading
    // that the window shows and not a time of their own.
    helpers_ = std::make_unique<EntryHelpers>(
        EntryHelpers::Window{*this, *NewQSOPanel, *dialogs_, formStorage_, session_, FKeyboardPrefixes,
                             [this] { return lastReading_.Utc; }, [this] { Openlog1Click(); }});
    SetupGridMenuItems();
    SetupGridLayoutItem();
    SetupFreqFormatItems();
    HideUnfinishedItems();
    // Dereferences both grids, so it has to follow the building of the panels.
    gridLayouts_ = std::make_unique<GridLayoutStore>(GridRegistryLayout::Attach(*DBGrid1),
                                                     GridRegistryLayout::Attach(*DBGrid2));

    StartTimer.setSingleShot(true);
    // The deferred start-up begins as soon as the shown window's events are handled.
    StartTimer.setInterval(0);
    // Only the interval is set here. OpenCurrentLog starts the clock, and so does the clearing of
    // an entry if the clock stands still.
    Timer1.setInterval(1000);
    // Each row change starts the 100 ms again. Running through the grid with a held key therefore
    // gives one lookup after the last row and not one for each row passed.
    FinMapTimer.setSingleShot(true);
    FinMapTimer.setInterval(100);

    ConnectHandlers();
    ConnectPreviousContacts();
    InstallEntryShortcuts();
    SetupInternalReferenceBooks();
    SetupUserListItems();
    SetupCallAnalysis();
    ReadQslInfoSwl();
}

GridEditHooks* TfmEditNewQso::EditHooks() {
    return gridEditHooks_.get();
}

// Gives the previous-contacts panel functions that read the entry's fields at each call, so it
// sees what is typed at that moment without holding copies. CreatePreviousContacts must run after
// NewQSOPanel is set, since the functions refer to that panel.
void TfmEditNewQso::CreatePreviousContacts(TAdm& adm) {
    NewQsoPanel& panel = *NewQSOPanel;
    PreviousContactsPanel::EntryFields entry;
    entry.Calling = [&panel] { return panel.Calling.text(); };
    entry.Band = [&panel] { return panel.Band.currentText(); };
    entry.Mode = [&panel] { return panel.Mode.currentText(); };
    entry.DxPrefix = [&panel] { return panel.mDxPrefix.text(); };
    entry.CallingColor = [&panel] { return panel.Calling.palette().color(QPalette::Base); };
    entry.LogRowCall = [this] {
        const QModelIndex current = DBGrid1->currentIndex();
        // With no current row the log's call is an empty string.
        return current.isValid()
                   ? logModel_->index(current.row(), logModel_->ColumnOf(QStringLiteral("CallSign")))
                         .data()
                         .toString()
                   : QString();
    };
    PreviousContacts = new PreviousContactsPanel(adm, formStorage_, std::move(entry), this);
}

// Runs after the panels are built, because it attaches the panel to DBGrid2 and switches the pages
// of PageControl1. Without a data module there is no such panel and nothing is connected.
void TfmEditNewQso::ConnectPreviousContacts() {
    if (!PreviousContacts)
        return;
    PreviousContacts->AttachGrid(*DBGrid2);
    connect(PreviousContacts, &PreviousContactsPanel::PreviousPageRequested, this,
            [this] { PageControl1->setCurrentWidget(DBGrid2); });
    connect(PreviousContacts, &PreviousContactsPanel::LocateInLogRequested, this, [this](qint64 key) {
        // The page changes only if the grid has found the contact, so a failed search leaves the
        // operator where he was.
        if (DBGrid1->GoToKey(key))
            PageControl1->setCurrentWidget(DBGrid1);
    });
    const EntryPanelEvents& events = NewQSOPanel->Events();
    connect(&events, &EntryPanelEvents::BandChanged, PreviousContacts,
            &PreviousContactsPanel::EntryBandOrModeChanged);
    connect(&events, &EntryPanelEvents::ModeChanged, PreviousContacts,
            &PreviousContactsPanel::EntryBandOrModeChanged);
    // Takes away both the worked status and the list, so that nothing of the former call stays on
    // view.
    connect(&events, &EntryPanelEvents::PreviousContactsReset, PreviousContacts, [this] {
        PreviousContacts->ShowWorkedStatus(false, QString());
        PreviousContacts->ClosePreviousQsos();
    });
    NewQSOPanel->SetPreviousContactsDisplay(PreviousContacts);
}

void TfmEditNewQso::SetupUserListItems() {
    // Ties each menu item to the name its check mark is stored under, its caption and the job that
    // loads its file. A new user list needs one more row here, with a name that its job knows as
    // well.
    const std::tuple<QAction*, const char*, QString, int> items[] = {
        {&Showtheinformationfromfriendsfile1, UserListJobs::FriendsItem,
         QStringLiteral("Show the information from the file friends.ini"), ProgressJob::LoadFriends},
        {&ShowtheinformationfromLoTWDatatxtifileLoTWusers1, UserListJobs::LotwItem,
         QStringLiteral("Show the information from the file LoTW_Data.txt (LoTW users)"),
         ProgressJob::LoadLotwUsers},
        {&ShowtheinformationfromAGMemberListtxtfileeQSLccusers1, UserListJobs::EqslItem,
         QStringLiteral("Show the information from the file AGMemberList.txt (eQSLcc users)"),
         ProgressJob::LoadEqslUsers}};
    for (const auto& [item, name, caption, job] : items) {
        // The loading jobs read the same stored check mark.
        const bool checked =
            formStorage_.ReadValue(kWindow, QLatin1String(name) + QStringLiteral("_Checked"), true).toBool();
        SetupAction(*item, name, caption, true, checked);
        // The lambda outlives the loop and its table, so it captures plain copies of the pointer
        // and the job number.
        QAction* action = item;
        const int jobNumber = job;
        connect(action, &QAction::triggered, this, [this, action, jobNumber] {
            RunReported([this, action, jobNumber] { UserListItemClick(*action, jobNumber); });
        });
    }
}

void TfmEditNewQso::UserListItemClick(QAction& item, int job) {
    // Stored before the job runs, because the job reads the stored mark. Unchecking stores the new
    // state and loads nothing.
    formStorage_.SaveValue(kWindow, item.objectName() + QStringLiteral("_Checked"), item.isChecked());
    if (item.isChecked())
        RunJob(job);
}

// Supplies the call analysis with its settings and the manager lookup. Both are given as functions
// that fetch their values at each use, so a change of log, language or stored setting takes effect
// without wiring anything again.
void TfmEditNewQso::SetupCallAnalysis() {
    // Kept as the stored property "AutoGrid.Checked".
    const QString autoGrid = QStringLiteral("AutoGrid_Checked");
    // Restored before the toggled signal is connected, so the start does not write the value back.
    NewQSOPanel->AutoGrid.setChecked(formStorage_.ReadValue(kWindow, autoGrid, false).toBool());
    connect(&NewQSOPanel->AutoGrid, &QCheckBox::toggled, this,
            [this, autoGrid](bool on) { formStorage_.SaveValue(kWindow, autoGrid, on); });
    NewQSOPanel->SetAnalysisOptions([this] {
        CallAnalysisOptions options;
        // OpenCurrentLog sets these to the home of the open log, and to 0, 0 while it has none.
        options.Home = {FHomeLatitude, FHomeLongitude};
        options.KeyboardPrefixes = FKeyboardPrefixes;
        options.KeyboardLayoutRus =
            formStorage_.ReadValue(kWindow, QStringLiteral("KeyboardLayoutRus"), 0).toInt();
        options.KeyboardLayoutIngl =
            formStorage_.ReadValue(kWindow, QStringLiteral("KeyboardLayoutIngl"), 0).toInt();
        options.Language = Adm() ? Adm()->Language : 0;
        options.Autoshowawardslist =
            formStorage_.ReadValue(kWindow, QStringLiteral("Autoshowawardslist_Checked"), false).toBool();
        return options;
    });
    // The manager table of DB.mdb; without a data module there is none.
    NewQSOPanel->SetManagerLookup([](const QString& call) -> std::optional<QString> {
        TAdm* adm = Adm();
        // No value means that no table could be asked; the panel has to cope with that during a
        // start without a database.
        if (!adm || !adm->Connection().isOpen())
            return std::nullopt;
        return QslManagerLookup::FindManager(adm->WorkConnection(), call);
    });
}

void TfmEditNewQso::InstallEntryShortcuts() {
    NewQsoPanel& panel = *NewQSOPanel;
    // Added to the window itself, the actions answer their shortcuts anywhere in it, without
    // needing a place in a menu.
    addActions({&panel.SaveQso, &panel.EmptyQSO, &panel.EmptyAll, &panel.AddMembers, &panel.EndStartQsoTime});
    shortcutKeys_ = std::make_unique<WindowShortcutKeys>(*this);
}

void TfmEditNewQso::SetupInternalReferenceBooks() {
    // Kept as the stored property "Internalreferencebooks2.Checked".
    const QString stored = QStringLiteral("Internalreferencebooks2_Checked");
    SetupAction(Internalreferencebooks2, "Internalreferencebooks2",
                QStringLiteral("Internal reference books"), true,
                formStorage_.ReadValue(kWindow, stored, true).toBool());
    // The connection is fetched at each use, and is null when there is no data module.
    learning_ = std::make_unique<SaveLearning>(NewQSOPanel->Saver(), [] {
        TAdm* adm = Adm();
        return adm ? &adm->WorkConnection() : nullptr;
    });
    // The first state must be passed on by hand: the toggled signal is connected afterwards and
    // reports later changes only.
    learning_->SetEnabled(Internalreferencebooks2.isChecked());
    connect(&Internalreferencebooks2, &QAction::toggled, this, [this, stored](bool on) {
        learning_->SetEnabled(on);
        formStorage_.SaveValue(kWindow, stored, on);
    });
}

void TfmEditNewQso::ReadQslInfoSwl() {
    NewQSOPanel->SetQslInfoSwl(formStorage_
                                   .ReadValue(kWindow, QStringLiteral("QSLinfoSWL"),
                                              QStringLiteral("You WKD with <CALL> . PSE QSL TU 73!."))
                                   .toString());
}

// Connects timers, commands, grids and entry panel. It has to run once and after the objects are
// created; a second run would make each command act twice.
void TfmEditNewQso::ConnectHandlers() {
    connect(&StartTimer, &QTimer::timeout, this, &TfmEditNewQso::StartTimerTimer);
    connect(&Timer1, &QTimer::timeout, this, &TfmEditNewQso::Timer1Timer);
    // Menu commands report what went wrong instead of letting it reach the event loop.
    const auto command = [this](QAction& action, void (TfmEditNewQso::*handler)()) {
        // Wraps every handler in RunReported, so handlers may throw and need no error boxes of
        // their own.
        connect(&action, &QAction::triggered, this,
                [this, handler] { RunReported([this, handler] { (this->*handler)(); }); });
    };
    command(Openlog1, &TfmEditNewQso::Openlog1Click);
    command(Createnewlog2, &TfmEditNewQso::Createnewlog1Click);
    command(LogsConfiguration1, &TfmEditNewQso::Logcomfigure1Click);
    command(Emptylog1, &TfmEditNewQso::Emptylog1Click);
    command(CompactandRepairDatabase1, &TfmEditNewQso::CompactandRepairDatabase1Click);
    command(Importfromtextfile1, &TfmEditNewQso::Importfromtextfile1Click);
    command(ImportFromAdif1, &TfmEditNewQso::ImportFromAdif1Click);
    command(Createlogbackup1, &TfmEditNewQso::Createlogbackup1Click);
    command(VORNIKBackup31, &TfmEditNewQso::VORNIKBackup31Click);
    command(Close1, &TfmEditNewQso::Close1Click);
    command(FilterSetup, &TfmEditNewQso::FilterSetupExecute);
    command(ComputeDXCCfromcallsign1, &TfmEditNewQso::ComputeDXCCfromcallsign1Click);
    command(UpdatingfieldStatefrominternalCallbook1,
            &TfmEditNewQso::UpdatingfieldStatefrominternalCallbook1Click);
    command(UpdatefieldsQSLManagerfromManagertable1,
            &TfmEditNewQso::UpdatefieldsQSLManagerfromManagertable1Click);
    command(UpdatefieldState1, &TfmEditNewQso::UpdatefieldState1Click);
    command(Updatethedatainthecurrentlog1, &TfmEditNewQso::Updatethedatainthecurrentlog1Click);
    command(UpdateCallBookFlom1, &TfmEditNewQso::UpdateCallBookFlom1Click);
    connect(DBGrid1, &LogGridView::DeleteRequested, this,
            [this] { RunReported([this] { DeleteRecordExecute(); }); });
    // Without a data module there is no grid editing, and these actions stay unconnected.
    if (gridEditing_) {
        const auto gridCommand = [this](QAction& action, void (LogGridEditing::*handler)()) {
            connect(&action, &QAction::triggered, this,
                    [this, handler] { RunReported([this, handler] { (gridEditing_.get()->*handler)(); }); });
        };
        gridCommand(AEditQso, &LogGridEditing::AEditQsoExecute);
        gridCommand(Quickeditcontact1, &LogGridEditing::Quickeditcontact1Click);
        gridCommand(GlobalEditLog, &LogGridEditing::GlobalEditLogExecute);
        gridCommand(CopyAnotherLog, &LogGridEditing::CopyAnotherLogExecute);
        gridEditHooks_->AddMenuItems(*gridEditing_);
        // The grid's edit request and a double-click trigger the action and do not call its
        // handler directly, so they obey its enabled state and its error reporting.
        connect(DBGrid1, &LogGridView::EditRequested, &AEditQso, &QAction::trigger);
        connect(DBGrid1, &QAbstractItemView::doubleClicked, &AEditQso, &QAction::trigger);
    }
    command(actSetGridColor, &TfmEditNewQso::actSetGridColorExecute);
    command(exports_->ExporttoAdif1, &TfmEditNewQso::ExporttoAdif1Click);
    command(exports_->Adinf1, &TfmEditNewQso::Adinf1Click);
    command(exports_->ExportlogtoWSJTXonlymodeJT91, &TfmEditNewQso::ExportlogtoWSJTXonlymodeJT91Click);
    command(exports_->ExportLogTojt65hfcomfort1, &TfmEditNewQso::ExportLogTojt65hfcomfort1Click);
    command(exports_->ExporttoWixWLog1, &TfmEditNewQso::ExporttoWixWLog1Click);
    command(exports_->PrintSortonDate1, &TfmEditNewQso::SavetoExcel2Click);
    command(exports_->SavetoExelselected1, &TfmEditNewQso::SavetoExelselected1Click);
    command(exports_->SavetoExcel2, &TfmEditNewQso::SavetoExcel2Click);
    command(exports_->SavetoExcel1, &TfmEditNewQso::SavetoExcel1Click);
    command(AboutItem, &TfmEditNewQso::AboutClick);
    for (const auto& item : LanguageItems) {
        QAction* action = item.get();
        connect(action, &QAction::triggered, this, [this, action] {
            RunReported([this, action] { LanguageItemClick(action->data().toInt()); });
        });
    }
    // The activated signal comes from a choice by the operator and not from setCurrentIndex, so
    // SetLogNameValue can move the selector without opening a log again.
    connect(LogName, &QComboBox::activated, this, [this](int) { RunReported([this] { LogNameCloseUp(); }); });
    connect(DBGrid1, &LogGridView::CurrentKeyChanged, this, &TfmEditNewQso::ds_LogTableDataChange);
    // The window's part in a save and a clearing of the entry.
    connect(&NewQSOPanel->Saver(), &QsoSaveController::QsoSaveStarted, &FinMapTimer, &QTimer::stop);
    // Copies the lines before the signal, so that receivers who read FLastQsoLines find the
    // contact just saved.
    connect(&NewQSOPanel->Saver(), &QsoSaveController::QsoSaved, this,
            [this] {
                FLastQsoLines = NewQSOPanel->EntryState().FLastQsoLines;
                emit LastQsoLinesChanged();
            });
    connect(&NewQSOPanel->Events(), &EntryPanelEvents::EmptyQsoStarted, this, [this] {
        if (!Timer1.isActive())
            Timer1.start();
    });
    // A cleared entry has no DX whose local time could be shown.
    connect(&NewQSOPanel->Events(), &EntryPanelEvents::QsoEmptied, RemoteTime, &QLabel::clear);
    // The info panel and the map stay empty after a clearing; the log row shows again
    // only when the entry was empty already.
    connect(&NewQSOPanel->Events(), &EntryPanelEvents::QsoEmptied, this, [this](bool callWasEmpty) {
        FLookupSource = NewQsoEntryState::LookupSourceCleared;
        if (callWasEmpty)
            GridCurrentRowChanged();
    });
    connect(&NewQSOPanel->Events(), &EntryPanelEvents::StatusTextShown, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(&FinMapTimer, &QTimer::timeout, this, [this] { RunReported([this] { FinMapTimerTimer(); }); });
}

// Runs a command and turns its exceptions into an error box. DatabaseError has a clause of its own
// because its text comes from Message(). Whatever the command did before it threw stays done;
// nothing is rolled back here.
void TfmEditNewQso::RunReported(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        dialogs_->ShowError(error.Message());
    } catch (const std::exception& error) {
        dialogs_->ShowError(QString::fromUtf8(error.what()));
    }
}

// Before the entry panel exists, and without a known DX, the clock has to see the unknown value
// and not 0, which would mean a real difference of no hours.
double TfmEditNewQso::DxTimeDiff() const {
    return NewQSOPanel ? NewQSOPanel->EntryState().FDxTimeDiff : MainClock::UnknownTimeDiff;
}

bool TfmEditNewQso::FindTerritory(const QString& call, const QDate& date, TFindTerritory& result) {
    TAdm* adm = Adm();
    if (!adm)
        return false;
    return adm->FindTerritory(call, date, result);
}

// The clock from the services takes precedence over the system's UTC time, so the callers here
// must not ask the system clock themselves.
QDateTime TfmEditNewQso::Now() const {
    return services_.Now ? services_.Now() : QDateTime::currentDateTimeUtc();
}

// Answers -1 if there is no progress window or it has no routine for the job.
// CompactandRepairDatabase1Click relies on a negative result to do the work directly.
int TfmEditNewQso::RunJob(int job) const {
    if (services_.RunJob)
        return services_.RunJob(job);
    TfmProgress* progress = fmProgress();
    if (!progress || !progress->Jobs().HasRoutine(job))
        return -1;
    return progress->RunJob(job);
}

bool TfmEditNewQso::RunAfterExit(const QString& program, const QStringList& arguments) const {
    if (services_.RunAfterExit)
        return services_.RunAfterExit(program, arguments);
    return Adm() && Adm()->RunAfterExit(program, arguments);
}

// A minimised window would stay minimised under show(), hence showNormal() in that case. Raising
// and activating then put it above other windows and give it the keyboard.
void TfmEditNewQso::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// --- Layout ---------------------------------------------------------------------------

void TfmEditNewQso::ArrangeLayout() {
    arranger_->ArrangeLayout();
}

void TfmEditNewQso::ArrangeLayoutReported() {
    RunReported([this] { ArrangeLayout(); });
}

// arranger_ is created late in FormCreate, so a move or resize that comes earlier has nobody to
// tell.
void TfmEditNewQso::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (arranger_)
        arranger_->StoreWindowPosition();
}

void TfmEditNewQso::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (arranger_)
        arranger_->FormResize();
}

// --- Start-up ------------------------------------------------------------------------

void TfmEditNewQso::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The deferred start-up runs once per run, not at every return of the window.
    if (!shown_) {
        // Set before FormShow, so that a further show event during the first layout does not start
        // it all again.
        shown_ = true;
        FormShow();
    }
}

// Does the first layout while the window is being shown and leaves the slower work to StartTimer.
// The timer is started even if the layout failed, since the program cannot be used without its
// deferred start-up.
void TfmEditNewQso::FormShow() {
    if (TAdm* adm = Adm())
        formStorage_.Store().WriteString(QStringLiteral("Software\\VORNIK_Zur3"),
                                         QStringLiteral("InstallPath"), adm->ProgramDir);
    // The first layout clears FLayoutBusy; a failed one leaves the window as built.
    try {
        ArrangeLayout();
    } catch (const std::exception& error) {
        qCWarning(lcApp, "The first layout failed: %s", error.what());
    }
    StartTimer.start();
}

void TfmEditNewQso::StartTimerTimer() {
    StartTimer.stop();
    DeferredStartup(*this, *this, *this, *this, *this, *this).Run();
}

// Brings language items, stored language and the window's texts into line with each other. The
// fallback to English must come before the check mark is set and the translation chosen, because
// both read Adm()->Language again.
void TfmEditNewQso::ApplyLanguage() {
    Onlinehelp1.setVisible(false);
    // Every language is listed, but only one whose file is there can be chosen;
    // without its file the program speaks English.
    const QString programDir = Adm() ? Adm()->ProgramDir : QString();
    for (const auto& item : LanguageItems)
        item->setEnabled(FormTranslator::LanguageFileExists(item->data().toInt(), programDir));
    if (Adm() && !FormTranslator::LanguageFileExists(Adm()->Language, programDir))
        Adm()->Language = 0;
    const int language = Adm() ? Adm()->Language : 0;
    // The number can come from stored settings, so it is tested against the list before it is used
    // as an index.
    if (language >= 0 && language < int(LanguageItems.size()))
        LanguageItems[language]->setChecked(true);
    // Offered for languages 1 and 2 alone, and only while the item is enabled. HideUnfinishedItems
    // disables it, which keeps it hidden here as well.
    if (Onlinehelp1.isEnabled() && (language == 1 || language == 2))
        Onlinehelp1.setVisible(true);
    FormTranslator::UseQtTranslations(language);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
    // The window is as wide as the entry in this language, as a choice of layout makes it.
    if (shown_)
        arranger_->FollowEntryWidth();
}

// Reads the stored colours and passes them to the log's model and to the previous contacts. The
// second grid also needs its own background and text colours, taken from its palette in the form
// the settings use.
void TfmEditNewQso::ReadQslColors() {
    qslColors_ = QslColorStore::Read(formStorage_, kWindow);
    logModel_->SetColorSettings(qslColors_);
    if (PreviousContacts)
        PreviousContacts->SetQslColors(qslColors_, ColorRefFromColor(DBGrid2->palette().color(QPalette::Base)),
                                       ColorRefFromColor(DBGrid2->palette().color(QPalette::Text)));
}

// The check mark decides between one layout for all logs and one for each log; with no log
// selected the name is empty.
void TfmEditNewQso::StoreGridLayouts(bool save) {
    const QString logName = session_.Current() ? session_.Current()->LogName : QString();
    gridLayouts_->StoreGridLayouts(save, CommonsettingsforallLOGs1.isChecked(), logName);
}

// --- Logs ------------------------------------------------------------------------------

void TfmEditNewQso::SetLogNameValue(const QString& value) {
    // Keeps the wanted name even if the selector does not list it; the index is then -1 and
    // nothing is shown as chosen. The comparison ignores case, so "home" finds "Home".
    // FillLogSelector uses the kept name again once the list is filled.
    logNameValue_ = value;
    const int index = LogName->findText(value, Qt::MatchFixedString);
    LogName->setCurrentIndex(index);
}

// Refilling loses the selection, so logNameValue_ is applied again at the end. This lets a caller
// set the name of a new log first and fill the list afterwards.
void TfmEditNewQso::FillLogSelector() {
    LogName->clear();
    if (!Adm())
        return;
    for (const LogConfig& log : session_.AllLogs())
        LogName->addItem(log.LogName);
    SetLogNameValue(logNameValue_);
}

// Leaves the window without an open log: the module closes its table, the entry panel gets empty
// log data and the counter is blank.
void TfmEditNewQso::ShowNoLog() {
    logbook_.CloseLog();
    NewQSOPanel->SetCurrentLog(CurrentLogInfo());
    LRecordCountLabel->clear();
}

// Closes the shown log, resets what belongs to it, and opens the one selected in the session.
// Callers must select it before, since the name in the selector alone does not decide. From
// ShowNoLog on, each early return leaves the window without an open table. The table itself is
// opened late, after the home position and service settings of the log are in place.
void TfmEditNewQso::OpenCurrentLog() {
    TAdm* adm = Adm();
    Timer1.start();
    // This value makes ds_LogTableDataChange update the counter but start no lookup, so row
    // changes during the swap of tables do not reach the info panel.
    FLookupSource = NewQsoEntryState::LookupSourceNone;
    if (adm) {
        try {
            FillModeList();
        } catch (const DatabaseError& error) {
            // The mode can still be typed.
            qCWarning(lcApp, "Reading the mode list failed: %s", qUtf8Printable(error.Message()));
        }
    }

    logModel_->Close();
    // A pending pick or prefix search would otherwise fire later and show data of the log that was
    // just closed.
    FinMapTimer.stop();
    NewQSOPanel->FindPrefixTimer.stop();
    FRunUpdaterOnClose = false;
    FRestartOnClose = false;
    NewQSOPanel->WorkInRealTime.setChecked(true);
    NewQSOPanel->CheckCallgign.setChecked(false);
    // Sent while the entry panel still has the former log's data, which ShowNoLog clears next.
    emit LogOpening();
    ShowNoLog();
    if (!adm)
        return;

    // Covers a data file with no logs at all. If the operator declines a new log, the code runs on
    // to the message below that no log was found.
    if (session_.AllLogs().isEmpty()) {
        // First start: the language follows the keyboard, then the first log is made.
        adm->Language = KeyboardLanguage::LanguageForLayout(
            services_.KeyboardLayout ? services_.KeyboardLayout() : KeyboardLanguage::ActiveLayout());
        ApplyLanguage();
        // Logs the file held are lost: where their copies are comes before a new log.
        if (adm->LogFileFoundEmpty && !emptyLogFileTold_) {
            emptyLogFileTold_ = true;
            dialogs_->ShowWarning(
                EmptyLogFileNotice(DatabaseConnections::FilePath(DatabaseConnections::File::Logs),
                                   {exports_->LastAdifFolder(), adm->ProgramDir}));
        }
        if (dialogs_->Confirm(QStringLiteral("Create new log?"))) {
            TNewLogForm form(adm->LogWorkQuery(), this);
            if (dialogs_->ExecModal(form) != QDialog::Accepted || !form.CreatedLog()) {
                adm->Language = 0;
                return;
            }
            // Name, list and session are updated in this order: the name is not in the selector
            // yet, and FillLogSelector picks it once it is.
            SetLogNameValue(form.CreatedLog()->LogName);
            FillLogSelector();
            session_.Select(form.CreatedLog()->LogName);
        }
    }

    // The rest dereferences the session's current log, so it must not be reached without one.
    if (!session_.HasTable()) {
        dialogs_->ShowMessage(QStringLiteral("I can not find the current log\n") + QsoSaveController::HowToMakeALog());
        return;
    }
    LogName->setMaxVisibleItems(CurrentLogSession::SelectorLines(LogName->count()));
    // Cleared first, so a log whose own position cannot be worked out does not keep that of the
    // log before it.
    FHomeLatitude = 0.0;
    FHomeLongitude = 0.0;
    const LogConfig& log = *session_.Current();
    // "0" (or a name no log has) opened the first log: the selector names it.
    if (LogName->findText(logNameValue_, Qt::MatchFixedString) < 0)
        SetLogNameValue(log.LogName);
    // A log with a null call sign ends here: its table is not opened, and the home position stays
    // at 0, 0. A call that is empty but not null goes on.
    if (log.CallSign.isNull())
        return;

    // Territory and home position come from the log's own station as of today, and the window
    // title is made from the same territory.
    const std::optional<TFindTerritory> own = session_.OwnTerritory(QDate::currentDate());
    setWindowTitle(CurrentLogSession::Caption(ProgramVersionText(), own));
    const HomePosition home = session_.Home(own);
    FHomeLatitude = home.Latitude;
    FHomeLongitude = home.Longitude;

    StoreGridLayouts(true);
    session_.CopyServiceSettings(formStorage_, kWindow);
    logbook_.OpenCurrentTable();

    FLookupArmed = false;
    // Replaces LookupSourceNone before GoLast moves the row. From here on a row change counts as a
    // pick and starts a lookup.
    FLookupSource = NewQsoEntryState::LookupSourceLogOpened;
    NewQSOPanel->SetCurrentLog(
        CurrentLogInfo{log.LogName, log.LogFileName.trimmed(), log.QSLInfo, static_cast<int>(log.Index)});
    DBGrid1->GoLast();
    // Typing goes into the entry, not into the grid's quick search.
    NewQSOPanel->FocusFirstField();
}

// Switches to the log the operator chose. An empty entry is reset before the change; an entered
// call is kept and analysed again once the new log is open.
void TfmEditNewQso::LogNameCloseUp() {
    const QString chosen = LogName->currentText();
    logNameValue_ = chosen;
    if (!session_.Select(chosen)) {
        // A name that names no log falls back to the first log of the list.
        const QList<LogConfig> logs = session_.AllLogs();
        // With an empty list nothing is selected, and OpenCurrentLog deals with the case of no
        // logs.
        if (!logs.isEmpty() && !logs.first().LogName.isNull()) {
            SetLogNameValue(logs.first().LogName);
            session_.Select(logs.first().LogName);
        }
    }
    const QString call = NewQSOPanel->Calling.text().trimmed();
    if (call.isEmpty())
        NewQSOPanel->EmptyQSOExecute();
    OpenCurrentLog();
    // The previous contacts and statistics of an entered call now refer to the new log.
    NewQSOPanel->EntryState().LastAnalysedCall.clear();
    if (!call.isEmpty())
        NewQSOPanel->AnalyseCall(call);
}

void TfmEditNewQso::UpdatingfieldStatefrominternalCallbook1Click() {
    if (TfmUpdateLogFromCallbook::Ask(formStorage_, this))
        RunJob(ProgressJob::UpdateLogFromCallbook);
}

void TfmEditNewQso::ReopenLogTable() {
    // The table itself is already shown when no temporary view, such as a filter, stands in front
    // of it, so rows and position are left alone.
    if (!logModel_->IsTemporaryView())
        return;
    // Throws when the table cannot be read, so callers go through RunReported or must handle the
    // error themselves.
    if (!logModel_->ReopenLogTable())
        throw DatabaseError(logModel_->LastError());
    DBGrid1->GoLast();
}

void TfmEditNewQso::Openlog1Click() {
    LogName->setFocus();
    LogName->showPopup();
}

void TfmEditNewQso::Createnewlog1Click() {
    if (TAdm* adm = Adm()) {
        TNewLogForm form(adm->LogWorkQuery(), this);
        if (dialogs_->ExecModal(form) == QDialog::Accepted && form.CreatedLog()) {
            SetLogNameValue(form.CreatedLog()->LogName);
            FillLogSelector();
            session_.Select(form.CreatedLog()->LogName);
        }
    }
    // Also runs after a cancelled dialog; the session's selection is then unchanged and the same
    // log is opened again.
    OpenCurrentLog();
}

void TfmEditNewQso::Logcomfigure1Click() {
    TAdm* adm = Adm();
    if (!adm)
        return;
    // The number survives a rename, which the name does not. Zero stands for no open log.
    const qint64 openIndex = session_.Current() ? session_.Current()->Index : 0;
    {
        TLogsConfigurationForm form(adm->LogWorkQuery(), this);
        form.PositionOn(logNameValue_);
        form.RxDBGrid1->setPalette(DBGrid1->palette());
        form.RzPageControl1->setPalette(DBGrid1->palette());
        dialogs_->ExecModal(form);
    }
    // The open log may have been renamed or deleted: it is found again by its
    // number, else the first log of the list is opened.
    const QList<LogConfig> logs = session_.AllLogs();
    // If log 3 was renamed from "Home" to "Portable", the search by number finds "Portable" and
    // the selector follows. If it was deleted, the first log takes its place; with no logs left,
    // the old name stays and the session finds nothing.
    const auto open = std::find_if(logs.begin(), logs.end(),
                                   [openIndex](const LogConfig& log) { return log.Index == openIndex; });
    if (open != logs.end())
        logNameValue_ = open->LogName;
    else if (!logs.isEmpty())
        logNameValue_ = logs.first().LogName;
    FillLogSelector();
    session_.Select(logNameValue_);
    OpenCurrentLog();
    NewQSOPanel->EntryState().LastAnalysedCall.clear();
    const QString call = NewQSOPanel->Calling.text().trimmed();
    if (!call.isEmpty())
        NewQSOPanel->AnalyseCall(call);
}

void TfmEditNewQso::Emptylog1Click() {
    // With no log to clear the command offers the selector instead, and the question below can use
    // Current() without a test.
    if (!session_.HasTable()) {
        Openlog1Click();
        return;
    }
    if (!dialogs_->WarnYesNo(QStringLiteral("Clear log ") + session_.Current()->LogName +
                             QStringLiteral(" ?")))
        return;
    // The grid lets go of the rows before they are deleted, and OpenCurrentLog then reads the
    // emptied table anew.
    logModel_->Close();
    session_.ClearContacts();
    OpenCurrentLog();
}

void TfmEditNewQso::CompactandRepairDatabase1Click() {
    // The program ends after the compaction: the operator answers before anything is closed.
    if (!LeaveUnsavedEntry())
        return;
    // Remembers the answer, so that the close at the end of this method does not ask the same
    // question again.
    entryLeft_ = true;
    // The grid lets go of the log file before the files are replaced.
    logModel_->Close();
    // The appender has the table too, so closing the model alone would not release the log.
    logbook_.Appender().SetTable(nullptr, QString());
    // A negative result means that no progress window could run the job, and the compaction is
    // done directly. Either way the program then closes, with the flag that makes FormClose start
    // it again.
    if (RunJob(ProgressJob::CompactDatabases) < 0 && Adm())
        Adm()->CompactDatabases();
    CloseFor(*this, FRestartOnClose);
}

void TfmEditNewQso::ImportFromAdif1Click() {
    if (AdifImportJob* import = AdifImport())
        import->ImportFromAdif1Click(this);
}

void TfmEditNewQso::Importfromtextfile1Click() {
    TfmImportFromTextFile::Hooks hooks;
    // The import job is looked up when a file is chosen, and without one the choice has no effect.
    hooks.ImportAdif = [this](const QString& path) {
        if (AdifImportJob* import = AdifImport())
            import->ImportFromAdif1Click(this, path);
    };
    hooks.AskTemplateName = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.pos (*.pos)"));
    };
    hooks.ShowError = [this](const QString& message) { dialogs_->ShowError(message); };
    TfmImportFromTextFile window(formStorage_, std::move(hooks), this);
    dialogs_->ExecModal(window);
}

// Refills the mode list from the database while keeping the mode in view. The caller must have
// checked that Adm() is not null.
void TfmEditNewQso::FillModeList() {
    const ExchangeFiles& files = NewQSOPanel->Exchange();
    const QString shown = NewQSOPanel->Mode.currentText().trimmed();
    // Stored first, because filling the list can change the shown text. With nothing shown, the
    // mode stored earlier stays and comes back instead.
    if (!shown.isEmpty())
        files.WriteVovov(QStringLiteral("Mode"), shown);
    // The mode shown before comes back, also when the table cannot be read;
    // a first start shows SSB.
    const auto restoreMode = qScopeGuard([this, &files] {
        NewQSOPanel->SetMode(
            files.Vovov().ReadString(QStringLiteral("QSO"), QStringLiteral("Mode"), QStringLiteral("SSB")));
    });
    QList<ModeRow> rows;
    // A table that cannot be read throws here; the guard above still restores the mode, and
    // OpenCurrentLog logs the error and carries on.
    for (const ModeTable::Row& row : ModeTable::VisibleModes(Adm()->LogWorkQuery()))
        rows.append({row.Mode, row.Report});
    NewQSOPanel->FillModeList(rows);
}

// --- Clock ----------------------------------------------------------------------------

void TfmEditNewQso::Timer1Timer() {
    // One tick a second: the clock object turns the current time and the state of the entry into
    // one reading, which is shown in all the displays and kept in lastReading_ for the entry
    // helpers. The rig is refreshed last, so its errors cannot hold up the time.
    MainClock::Inputs inputs;
    inputs.DxTimeDiff = DxTimeDiff();
    inputs.WorkInRealTime = NewQSOPanel->WorkInRealTime.isChecked();
    lastReading_ = clock_.Tick(Now(), inputs);
    // A tick may bring no contact time; the date and time in the entry then stay as they are.
    if (lastReading_.QsoDateTime)
        NewQSOPanel->ShowClockReading(*lastReading_.QsoDateTime);
    RemoteTime->ShowReading(NewQSOPanel->HasEnteredCall() ? lastReading_.RemoteText : QString());
    UTC->ShowReading(lastReading_.UtcText);
    LocalTime->ShowReading(lastReading_.LocalText);
    try {
        steps_->Run(StartupPlace::RigRefresh);
    } catch (const std::exception& e) {
        // Shown where it does not stop the clock or pile up boxes once a second.
        statusBar()->showMessage(QString::fromUtf8(e.what()), 5000);
    }
}

// --- Grid --------------------------------------------------------------------------------

void TfmEditNewQso::GridCurrentRowChanged() {
    // Treats the present row as if it had just been chosen, so counter and info panel are brought
    // up to date without moving in the grid.
    ds_LogTableDataChange(DBGrid1->CurrentKey(), DBGrid1->currentIndex().row());
}

void TfmEditNewQso::ds_LogTableDataChange(qint64 key, int row) {
    // A pick still waiting belongs to the former row. It is dropped even if no row is current now,
    // and is started again at the end when there is something to look up.
    FinMapTimer.stop();
    const int count = logModel_->rowCount();
    if (key < 0) {
        // Rows another station adds or deletes change the count while no row is picked.
        if (logModel_->IsOpen()) {
            if (TAdm* adm = Adm())
                adm->LogRecordCount = count;
            // The label shows the log's count on page 0 only; on another page the number is
            // recorded but the text is left alone.
            if (PageControl1->currentIndex() == 0)
                LRecordCountLabel->setText(LogGridModel::RecordCounterText(0, count));
        }
        return;
    }
    if (TAdm* adm = Adm())
        adm->LogRecordCount = count;
    // Rows count from 0 and the text from 1: row 0 of 250 is shown as record 1.
    if (PageControl1->currentIndex() == 0)
        LRecordCountLabel->setText(LogGridModel::RecordCounterText(row + 1, count));
    if (FLookupSource == NewQsoEntryState::LookupSourceNone)
        return;
    FLookupSource = NewQsoEntryState::LookupSourceGridRow;
    // True on the bottom row, such as row 249 of 250. Only then does the row replace the lines of
    // the last contact.
    if (row + 1 == count) {
        FLastQsoLines = QStringList{logModel_->LastQsoLine(row)};
        emit LastQsoLinesChanged();
    }
    FinMapTimer.start();
}

// Fills the info panel for the row or spot picked last. An entered call takes precedence over any
// pick, and picks that do not come from the grid are passed on by callback or signal. A grid row
// is read from the log by its key and then shown with its zones, picture and previous contacts.
void TfmEditNewQso::FinMapTimerTimer() {
    // While a contact is edited the pick waits for the edit window to close.
    if (gridEditing_ && !gridEditing_->StatisticsEnabled())
        return;
    FinMapTimer.stop();
    if (NewQSOPanel->HasEnteredCall())
        return; // the entered call owns the info panel
    DBGrid1->viewport()->update();
    // Spots and the band map show their picked calls themselves (the
    // digital-mode window will too).
    if (FLookupSource == NewQsoEntryState::LookupSourceBandMap && ShowBandMapCall)
        return ShowBandMapCall();
    if (FLookupSource != NewQsoEntryState::LookupSourceGridRow) {
        // The receiver gets the source and decides itself whether the pick is its own.
        emit PickedCallDue(FLookupSource);
        return;
    }
    TAdm* adm = Adm();
    const qint64 key = DBGrid1->CurrentKey();
    if (!adm || key < 0)
        return;
    // Reads the contact by key, and not from the grid, at the time the timer fires. A row deleted
    // in the meantime gives no record, and the panel keeps what it shows.
    const std::optional<QsoRecord> row = adm->CurrentLogWriter().Read(key);
    if (!row)
        return;
    CallAnalysis::PickedCall picked;
    // The stored prefix is what gets looked up, while the full call is kept for display. The
    // contact's own date and zones go along, so the analysis can follow the row and not today's
    // data.
    picked.LookupCall = row->MainPrefix;
    picked.Call = row->CallSign;
    picked.Grid = row->Grid;
    picked.Date = row->QSODate;
    picked.ZonesOfRow = std::pair{row->CQZone, row->ITUZone};
    NewQSOPanel->Analysis().ShowCallInfo(picked, {FHomeLatitude, FHomeLongitude});
    if (NewQSOPanel->ShowCallPicture)
        NewQSOPanel->ShowCallPicture(picked.Call);
    if (PreviousContactsDisplay* previous = NewQSOPanel->Analysis().PreviousContacts())
        previous->FindPreviousQsos(picked.Call, false);
}

void TfmEditNewQso::actSetGridColorExecute() {
    // An open colour window is filled again and raised, so a second command does not open another
    // one.
    if (!colorWindow_) {
        colorWindow_ = new TfmGrigColor(this);
        colorWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(colorWindow_, &TfmGrigColor::Saved, this, [this](const QslColorSettings& colors) {
            QslColorStore::Save(formStorage_, kWindow, colors);
            ReadQslColors();
            // Remembered before the reopening, which may move to the last row. GoToKey then
            // returns to the contact the operator was on.
            const qint64 focused = DBGrid1->CurrentKey();
            RunReported([this] { ReopenLogTable(); });
            DBGrid1->GoToKey(focused);
            DBGrid1->viewport()->update();
        });
    }
    colorWindow_->SetSettings(qslColors_);
    colorWindow_->show();
    colorWindow_->raise();
}

void TfmEditNewQso::DeleteRecordExecute() {
    TAdm* adm = Adm();
    if (!adm || !logModel_->IsOpen())
        return;
    // Selected rows are deleted together; without a selection the current row is taken. The keys
    // are gathered before the question and the first deletion, since each deletion changes the
    // grid.
    QList<qint64> keys = DBGrid1->SelectedKeys();
    if (keys.isEmpty() && DBGrid1->CurrentKey() >= 0)
        keys << DBGrid1->CurrentKey();
    if (keys.isEmpty() || !dialogs_->Confirm(QStringLiteral("Delete record?")))
        return;
    // Contacts are deleted one at a time. If one deletion throws, those before it stay deleted,
    // the rest stay in the log, and RunReported shows the error.
    LogTableWriter writer = adm->CurrentLogWriter();
    for (qint64 key : keys) {
        writer.Delete(key);
        // Only the deleted rows leave the grid; the rest is not read again.
        logModel_->RowSaved(key);
    }
    // Renews the record counter and the lookup for the row that is current after the deletion.
    GridCurrentRowChanged();
}

void TfmEditNewQso::FilterSetupExecute() {
    QStringList bands;
    // The filter offers the same bands as the entry panel, in the same order.
    for (int i = 0; i < NewQSOPanel->Band.count(); ++i)
        bands << NewQSOPanel->Band.itemText(i);
    TfmFilterForm* filter =
        TfmFilterForm::FilterSetup(*DBGrid1, NewQSOPanel->Calling.text(), NewQSOPanel->mDxPrefix.text(),
                                   NewQSOPanel->mMainPrefix.text(), bands, this);
    if (!filter)
        return;
    // The window outlives this call and may be shown again: one connection only.
    disconnect(filter, &TfmFilterForm::LogPageRequested, this, nullptr);
    connect(filter, &TfmFilterForm::LogPageRequested, this, [this] { PageControl1->setCurrentIndex(0); });
}

void TfmEditNewQso::SetupGridMenuItems() {
    SetupAction(Selectall1, "Selectall1", QStringLiteral("Select all"));
    Selectall1.setShortcut(QKeySequence::SelectAll);
    // Works only while the grid has the focus, so the same keys still select the text in an entry
    // field.
    Selectall1.setShortcutContext(Qt::WidgetShortcut);
    SetupAction(ColumnsCustomizing, "ColumnsCustomizing", QStringLiteral("Columns Customizing"));
    MainWindowLayout::BuildGridMenus(*this, *this, *this);
    connect(&Selectall1, &QAction::triggered, this, &TfmEditNewQso::Selectall1Click);
    connect(&ColumnsCustomizing, &QAction::triggered, this, &TfmEditNewQso::ColumnsCustomizingExecute);
}

void TfmEditNewQso::Selectall1Click() {
    DBGrid1->selectAll();
}

void TfmEditNewQso::ColumnsCustomizingExecute() {
    // A column hidden here comes back through the same window.
    DBGrid1->horizontalHeader()->show();
    GridColumnsDialog::Open(*DBGrid1, logColumnsDialog_, ColumnsCustomizing.text());
}

void TfmEditNewQso::SetupGridLayoutItem() {
    const QString stored = QStringLiteral("CommonsettingsforallLOGs1_Checked");
    // Without a stored value the check mark set in FormCreate stays, which is on.
    CommonsettingsforallLOGs1.setChecked(
        formStorage_.ReadValue(kWindow, stored, CommonsettingsforallLOGs1.isChecked()).toBool());
    // The grids take the layouts of the new choice at once.
    connect(&CommonsettingsforallLOGs1, &QAction::triggered, this, [this, stored](bool checked) {
        // Stored first, then the layouts are fetched with save set to false, so the grids change
        // to the new choice without the present layout being written over it.
        formStorage_.SaveValue(kWindow, stored, checked);
        RunReported([this] { StoreGridLayouts(false); });
    });
}

// --- Rig frequency -------------------------------------------------------------------------

void TfmEditNewQso::SetupFreqFormatItems() {
    // Format and menu marks are restored together before the signal is connected, so the start
    // neither saves the choice nor reports an error.
    FreqFormats.Restore(formStorage_, kWindow);
    NewQSOPanel->Bands().SetFormat(FreqFormats.Checked());
    connect(&FreqFormats, &FrequencyFormatItems::FormatChosen, this,
            [this](FrequencyFormat format) { RunReported([this, format] { FreqformatClick(format); }); });
}

void TfmEditNewQso::FreqformatClick(FrequencyFormat format) {
    FreqFormats.Check(format);
    FreqFormats.Save(formStorage_, kWindow);
    NewQSOPanel->Bands().SetFormat(format);
}

// Follows the rig's frequency. If no band text exists for it, the band in the entry is kept as it
// is; the frequency is still recorded as the last one.
void TfmEditNewQso::FrequencyChanged(int hz) {
    if (const std::optional<QString> text = NewQSOPanel->Bands().BandTextForFrequency(hz))
        NewQSOPanel->Band.setCurrentText(*text);
    if (TAdm* adm = Adm(); adm && hz != adm->LastRigFrequency)
        adm->LastRigFrequency = hz;
}

// --- Menu items not built yet --------------------------------------------------------------

void TfmEditNewQso::HideUnfinishedItems() {
    // Their windows are not built yet: an item that opens nothing is not offered.
    for (QAction* item : {&QSLjpg1, &Onlinehelp1}) {
        // Disabled as well as hidden: ApplyLanguage tests the enabled state before it shows the
        // help item.
        item->setEnabled(false);
        item->setVisible(false);
    }
    // The backup items hand over to the backup program after exit; without it they do nothing.
    const bool backup = HasBackupProgram();
    for (QAction* item : {&Createlogbackup1, &VORNIKBackup31}) {
        item->setEnabled(backup);
        item->setVisible(backup);
    }
    // Comes last, because a menu can only be judged empty after its items have been hidden above.
    MainWindowLayout::HideEmptyMenus(*this);
}

// --- Exports -----------------------------------------------------------------------------

void TfmEditNewQso::ExporttoAdif1Click() {
    // The export commands are members of the window because the command helper in ConnectHandlers
    // accepts handlers of this class alone. What exports_ throws is thus shown by RunReported.
    exports_->ExporttoAdif1Click();
}

void TfmEditNewQso::ExportLogRange(bool Auto) {
    exports_->ExportLogRange(Auto);
}

void TfmEditNewQso::ExportlogtoWSJTXonlymodeJT91Click() {
    exports_->ExportlogtoWSJTXonlymodeJT91Click();
}

void TfmEditNewQso::ExportLogTojt65hfcomfort1Click() {
    exports_->ExportLogTojt65hfcomfort1Click();
}

void TfmEditNewQso::ExporttoWixWLog1Click() {
    exports_->ExporttoWixWLog1Click();
}

void TfmEditNewQso::SavetoExcel2Click() {
    exports_->SavetoExcel2Click();
}

void TfmEditNewQso::SavetoExelselected1Click() {
    exports_->SavetoExelselected1Click();
}

void TfmEditNewQso::SavetoExcel1Click() {
    exports_->SavetoExcel1Click();
}

// --- Shut-down ---------------------------------------------------------------------------

void TfmEditNewQso::closeEvent(QCloseEvent* event) {
    // A second close event passes at once, so the question, the shut-down steps and the follow-up
    // programs are not run twice.
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Set only after the query has agreed; after a No the window can be closed again later with
    // the full procedure.
    closing_ = true;
    FormClose();
    event->accept();
}

// Returns false only for the operator's No. A shut-down step that fails is reported, but the
// window closes all the same, since part of the program has already stopped by then.
bool TfmEditNewQso::FormCloseQuery() {
    // Asked before anything stops, so No leaves the clock and the links running.
    if (!LeaveUnsavedEntry())
        return false;
    // Runs before FormClose, which afterwards reads FRunBackupOnClose; the flag is handed to the
    // shut-down together with the backup item.
    const StepSequence::Outcome outcome =
        MainWindowShutdown({*this, ModuleSteps(), formStorage_, mainIni_, *dialogs_, Timer1,
                            FRunBackupOnClose, VORNIKBackup31, AutosavelogtoADIF1, *DBGrid1, AwardLabelColor,
                            *logModel_, *NewQSOPanel, session_, *exports_, [this] { return LogNameValue(); },
                            [this] { return Now(); }, [this] { StoreGridLayouts(true); }})
            .Run();
    if (!outcome.Completed)
        dialogs_->ShowError(outcome.Error);
    return true;
}

bool TfmEditNewQso::LeaveUnsavedEntry() {
    // The tests run from left to right, so the question is asked only if the session is not
    // ending, it was not answered before and a call stands in the entry.
    return sessionEnding_ || entryLeft_ || NewQSOPanel->Calling.text().trimmed().isEmpty() ||
           dialogs_->Confirm(QStringLiteral("Last QSO not saved!\rReally exit?"));
}

void TfmEditNewQso::SessionEnding() {
    sessionEnding_ = true;
}

bool TfmEditNewQso::CloseAtSessionEnd() {
    sessionEnding_ = true;
    // True means that the window is closed or already closing. Setting the flag first keeps the
    // close from waiting for an answer about the unsaved entry.
    return closing_ || close();
}

// Starts what should run after the program. A restart excludes updater and backup. The program
// names are joined to the folder as they are, so ProgramDir has to end in a separator.
void TfmEditNewQso::FormClose() {
    TAdm* adm = Adm();
    const QString folder = adm ? adm->ProgramDir : QString();
    if (FRestartOnClose) {
        // A termination signal ends the program: it does not start again.
        if (!sessionEnding_)
            RunAfterExit(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
        return;
    }
    if (FRunUpdaterOnClose)
        QProcess::startDetached(folder + kUpdaterProgram, {}, folder);
    // The backup waits until the program has ended, unlike the updater, which is started at once.
    // In developer mode none is made.
    if (adm && !adm->DeveloperMode && FRunBackupOnClose)
        RunAfterExit(folder + kBackupProgram, {});
}

// Called from the destructor. A file that is not there is no error, since the result of the
// removal is ignored.
void TfmEditNewQso::FormDestroy() {
    // The libraries of the modules are released by their AboutToShutdown.
    if (TAdm* adm = Adm())
        QFile::remove(adm->ProgramDir + QStringLiteral("RestoreDB.dat"));
}

// Stores the choice and closes the program with the restart flag, so the new language is applied
// by the next start and not to the open windows.
void TfmEditNewQso::LanguageItemClick(int language) {
    if (TAdm* adm = Adm()) {
        adm->Language = language;
        formStorage_.SaveValue(kWindow, QStringLiteral("Uselanguage"), language);
    }
    CloseFor(*this, FRestartOnClose);
}

void TfmEditNewQso::Createlogbackup1Click() {
    // Tested at the click as well as when the menu was set up, because closing the program for a
    // backup that cannot run would be useless.
    if (!HasBackupProgram())
        return;
    CloseFor(*this, FRunBackupOnClose);
}

bool TfmEditNewQso::HasBackupProgram() const {
    return Adm() && QFile::exists(Adm()->ProgramDir + kBackupProgram);
}

void TfmEditNewQso::AboutClick() {
    TAboutBox box(this);
    box.move(pos() + QPoint(10, 10));
    dialogs_->ExecModal(box);
}

void TfmEditNewQso::VORNIKBackup31Click() {
    // The check mark is the whole command: the backup runs after exit.
}

// Keeps the pointer without owning it. Null turns reporting off, so the owner should pass null
// before it deletes the reporter.
void TfmEditNewQso::SetPskReporter(PskReporter* reporter) {
    pskReporter_ = reporter;
}

void TfmEditNewQso::ReportToPskReporter(const QString& Call, const QString& Mode, const QString& Freq, int Flags) {
    if (pskReporter_)
        pskReporter_->ReportToPskReporter(Call, Mode, Freq, Flags);
}
