// The main window driven as the operator drives it: a fresh data folder, the
// real data module and databases, the deferred start-up, the log commands,
// the clock and the close query. Message boxes are answered from a script.
#include "FileSizeLimit.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "app/DeferredStartup.h"
#include "app/LogExportCommands.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowShutdown.h"
#include "app/NewQsoPanel.h"
#include "app/TFmSplash.h"
#include "app/TerminationClose.h"
#include "app/TfmEditNewQso.h"
#include "cluster/LabelledPointsLayer.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "core/MapProjection.h"
#include "core/ProgressJobTable.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/settings/SecretStore.h"
#include "data/settings/TIni.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/LogDetailsFields.h"
#include "logbook/TLogsConfigurationForm.h"
#include "logbook/TNewLogForm.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/entry/QsoSaveController.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "logbook/formats/adif/TRangeForm.h"
#include "logbook/formats/adif/TfmImportADIF.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/TfmFilterForm.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "lookup/PreviousContactsDisplay.h"
#include "lookup/callbook/CallbookSources.h"
#include "RussianFileCoverage.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"
#include "platform/TerminationSignals.h"
#include "reference/ReferenceModule.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/OperatorDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Stands in for the modules of later subsystems: a step at each place the
// tests watch, recording that it ran and failing where a test asks.
class RecordingSteps {
public:
    // Registers one step for each of the five places. The steps keep a pointer to this object, so
    // it has to live for as long as the registry may run them.
    void AddTo(StepRegistry& registry) {
        for (const StepPlace& place :
             {StartupPlace::ToolsMenu, StartupPlace::AutoStartTools, StartupPlace::LanClient,
              StartupPlace::NetworkClock, ShutdownPlace::OutsideProgramLink})
            registry.Add(place, [this, place] {
                // The place is noted before the failure is thrown, so a step that fails still
                // counts as one that ran.
                ran << place;
                if (failAt && *failAt == place)
                    throw std::runtime_error("hook failed");
            });
    }
    QList<StepPlace> ran;
    // Read when a step runs and not when it is registered, so a test can set it after the fixture
    // is built and before the window starts.
    std::optional<StepPlace> failAt;
};

// Builds the real data module, reference lists and splash around a fresh environment, and stands
// in for the dialogs, the time, the job runner and the start of outside programs. A test usually
// opens the databases, adds logs and contacts, sets the scripted answers and then calls Start. The
// recorded lists such as the jobs run and the programs started grow through the whole test, so a
// test that checks only a later part clears them first.
class MainWindowTest : public ::testing::Test {
protected:
    // The order matters: the secret store is chosen and the data folder filled before the data
    // module is made, and the module is set as the global one before the reference lists and the
    // window use it. A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
        SetAdm(adm_.get());
        // Wires the data module's territory look-up to the reference lists.
        references_ = std::make_unique<ReferenceModule>(*adm_);
        references_->Initialize(moduleSteps_);
        // The recording steps go into the same registry as the reference module's own steps, after
        // them, so a start-up runs both kinds.
        laterModules_.AddTo(moduleSteps_);
        splash_ = std::make_unique<TFmSplash>();
        SetFmSplash(splash_.get());
        splash_->show();
    }

    // Takes things down in the reverse of their making. The window goes first because it works on
    // the data module, and each global pointer is cleared before the object behind it is freed, so
    // nothing can reach a dead object through it.
    void TearDown() override {
        window_.reset();
        SetFmSplash(nullptr);
        splash_.reset();
        references_.reset();
        SetAdm(nullptr);
        adm_.reset();
    }

    // The functions handed over capture the fixture and read its fields when they are called. A
    // test can therefore change the time, the keyboard or a flag after the window has been built,
    // and the window sees the new value at its next call.
    MainWindowServices Services() {
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        services.Steps = &moduleSteps_;
        services.Now = [this] { return now_; };
        // Takes the place of the progress window. Each job number is recorded first; a job with a
        // routine in the table runs for real, job 20 compacts if the test asks for it, and the
        // others only report a result.
        services.RunJob = [this](int job) {
            jobs_ << job;
            if (jobTable_.HasRoutine(job)) {
                jobTable_.Run(job);
                return 1;
            }
            // The reference tables load for real only where a test needs them.
            if (job == 20 && compact_) {
                // The compaction really runs here, and the test's own hook is called after it but
                // before the job returns. A hook that opens a message box thus holds the window in
                // the middle of its repair command.
                adm_->CompactDatabases();
                if (duringCompaction_)
                    duringCompaction_();
            }
            // Jobs 23, 24 and 25 answer -1 when the test wants the reference tables and 1
            // otherwise; all other jobs that get this far answer 1. Tests that check territories
            // or zones set the flag for this reason.
            const bool reference = job == 23 || job == 24 || job == 25;
            return reference && loadReference_ ? -1 : 1;
        };
        // Nothing is started. Only the file name is kept, without folder and arguments, and the
        // answer is success, so a test can compare the list with plain names such as
        // vornik-backup.
        services.RunAfterExit = [this](const QString& program, const QStringList&) {
            startedAfterExit_ << QFileInfo(program).fileName();
            return true;
        };
        services.KeyboardLayout = [this] { return keyboard_; };
        return services;
    }

    // The window as the program shows it, with the deferred start-up run.
    void Start() {
        // The new window is built before the pointer lets go of an old one. A test that plays a
        // second run of the program therefore resets the pointer first, so that the two windows do
        // not exist side by side.
        window_ = std::make_unique<TfmEditNewQso>(Services());
        window_->show();
        // Showing the window must arm the start timer. Its handler is then called directly, so the
        // whole start-up has run when this method returns and a test need not wait for it.
        ASSERT_TRUE(window_->StartTimer.isActive());
        window_->StartTimerTimer();
    }

    // Databases open without a window, so a test can prepare logs first.
    void OpenDatabases() { ASSERT_TRUE(adm_->OpenDatabases(QStringLiteral("admin"), QString())); }

    // Writes the entry in the list of logs and returns it as stored, with the table name and index
    // the tests go on to use. The time passed on grows by ten seconds with each log, so logs added
    // in quick succession get different times.
    LogConfig AddLog(const QString& name, const QString& call, double latitude = 0, double longitude = 0,
                     const QString& grid = {}) {
        LogConfig config;
        config.LogName = name;
        config.CallSign = call;
        config.Latitude = latitude;
        config.Longitude = longitude;
        config.Grid = grid;
        config.LogSet = QStringLiteral("1");
        return LogList(adm_->LogWorkQuery()).Add(config, QDateTime::currentDateTime().addSecs(++logs_ * 10));
    }

    // The contacts are easy to predict: number i has the call prefix followed by i and is dated i
    // days after 1 January 2024. Three contacts are DL10, DL11 and DL12 on 1, 2 and 3 January. All
    // are SSB on 14, so an export limited to a digital mode finds none of them.
    void AddQsos(const LogConfig& log, int count, const QString& callPrefix = QStringLiteral("DL1")) {
        // AddLog writes only the entry in the list, so the table has to be made here before the
        // writer can insert into it.
        adm_->CreateLogTable(log.LogFileName, log.LogSet);
        LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
        for (int i = 0; i < count; ++i) {
            QsoRecord qso;
            qso.CallSign = callPrefix + QString::number(i);
            qso.QSODate = QDate(2024, 1, 1).addDays(i);
            qso.QSOTime = QStringLiteral("12:00");
            qso.QSOBand = QStringLiteral("14");
            qso.QSOMode = QStringLiteral("SSB");
            writer.Insert(qso);
        }
    }

    // Reads through a new object each time, and the fallback text makes an absent key look
    // different from one stored empty.
    QString MainIniValue(const QString& key) const {
        return TIni().ReadString(QStringLiteral("EditNewQso"), key, QStringLiteral("<none>"));
    }

    // Declared first, so it is built before the other members and destroyed after them; all the
    // files they use lie in its folders.
    TestEnvironment env_;
    std::unique_ptr<TAdm> adm_;
    StepRegistry moduleSteps_;
    std::unique_ptr<ReferenceModule> references_;
    std::unique_ptr<TFmSplash> splash_;
    ScriptedDialogs dialogs_;
    RecordingSteps laterModules_;
    // The moment the window takes for the present unless a test changes it. File names made by an
    // export carry this date, so they can be checked exactly.
    QDateTime now_ = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 0), Qt::UTC);
    QList<int> jobs_;
    // Jobs whose routines a test runs for real, as the progress window would.
    ProgressJobTable jobTable_;
    bool loadReference_ = false;
    bool compact_ = false;
    std::function<void()> duringCompaction_;
    // The keyboard layout reported to the window. With "us" a first start speaks English; with
    // "pl" it speaks Polish once the Polish language file is in the data folder.
    QString keyboard_ = QStringLiteral("us");
    QStringList startedAfterExit_;
    int logs_ = 0;
    // Declared last, so it would be destroyed first even without the explicit reset in TearDown.
    std::unique_ptr<TfmEditNewQso> window_;
};

} // namespace

TEST_F(MainWindowTest, HasTheProgramTitleAndTheLogbookMenus) {
    window_ = std::make_unique<TfmEditNewQso>(Services());
    // The start-up has not run here, so the window still has its plain title. Once a log is open
    // the title starts with the version instead, as the first start test checks.
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("VORNIK Zur 3"));
    QStringList menus;
    for (QAction* action : window_->menuBar()->actions())
        menus << action->text();
    EXPECT_TRUE(menus.contains("Operations with a Logbook"));
    EXPECT_TRUE(menus.contains("Settings"));
    QStringList logbookItems;
    for (QAction* action : window_->findChild<QMenu*>("OperationswithaLogbook1")->actions())
        logbookItems << action->text();
    for (const char* item :
         {"Open log", "Create new log", "Logs Configuration", "Clear log", "Compact and Repair Database"})
        EXPECT_TRUE(logbookItems.contains(QLatin1String(item))) << item;
    EXPECT_NE(window_->findChild<QMenu*>("AssignENTERkey1"), nullptr);
}

TEST_F(MainWindowTest, FirstStartCreatesTheFirstLogAndShowsIt) {
    loadReference_ = true;
    // The script fills in and accepts the new log window when it opens. It is set before Start
    // because the start-up itself opens that window, after the question has been asked.
    dialogs_.modal = CreateLog("Home station", "ua3aaa", "KO85");
    Start();

    EXPECT_TRUE(dialogs_.asked.contains("Create new log?"));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    const QList<LogConfig> logs = LogList(adm_->LogWorkQuery()).All();
    // Fatal on purpose: the next lines read the first log, which an empty list does not have.
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.first().LogName, "Home station");
    EXPECT_EQ(window_->LogName->currentText(), "Home station");
    EXPECT_TRUE(window_->CurrentLog().HasTable());
    EXPECT_TRUE(adm_->LogTableExists(logs.first().LogFileName));
    EXPECT_TRUE(window_->LogModel().IsOpen());
    EXPECT_EQ(window_->LogModel().rowCount(), 0);
    EXPECT_TRUE(window_->windowTitle().startsWith("v.")) << window_->windowTitle().toStdString();
    EXPECT_TRUE(window_->windowTitle().contains("Russia")) << window_->windowTitle().toStdString();
    // The locator of the new log gives the station position.
    EXPECT_NEAR(window_->FHomeLatitude, 55.5, 1e-6);
    // A four-character locator stands for the centre of its square. For KO85, K gives 20 degrees
    // east, 8 adds 16 and half the two-degree width adds 1, which makes 37. O gives 50 north, 5
    // adds 5 and half a degree makes 55.5.
    EXPECT_NEAR(window_->FHomeLongitude, 37.0, 1e-6);
    EXPECT_EQ(window_->FLookupSource, NewQsoEntryState::LookupSourceLogOpened);
    // The start-up ended: the window takes input, the clock runs, the splash is gone.
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_TRUE(window_->Timer1.isActive());
    EXPECT_FALSE(splash_->isVisible());
    EXPECT_EQ(adm_->Language, 0);
    // The numbered jobs of the start-up, in their order.
    EXPECT_EQ(jobs_, (QList<int>{38, 23, 24, 25, 27, 39, 28, 30}));
    // The prefixes offered by the keyboard are filled even on a first start, and their list is
    // left in the data folder as a file.
    EXPECT_EQ(window_->FKeyboardPrefixes, (QStringList{"UA1", "UA2", "UA9", "UR", "EW"}));
    EXPECT_TRUE(QFile::exists(adm_->ProgramDir + "KeyboardPrefixList.dat"));
}

TEST_F(MainWindowTest, FirstStartCancelledOpensNoLog) {
    // A Polish keyboard alone does not change the language. The first start here has no Polish
    // file and falls back to 0; the second finds the file and gets 4.
    keyboard_ = QStringLiteral("pl");
    dialogs_.modal = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    Start();
    EXPECT_TRUE(dialogs_.asked.contains("Create new log?"));
    // The language is settled although no log was made: cancelling the new log window does not
    // stop the rest of the start-up.
    EXPECT_EQ(adm_->Language, 0);
    EXPECT_FALSE(window_->LogModel().IsOpen());
    EXPECT_FALSE(window_->CurrentLog().HasTable());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_FALSE(splash_->isVisible());

    // Answering No instead says that there is no log to open; with its
    // language file there, the keyboard's language is kept.
    window_.reset();
    QFile polish(adm_->ProgramDir + "LanguageFile_polski");
    // An empty file is enough, because here only its presence decides whether the language can be
    // used.
    ASSERT_TRUE(polish.open(QIODevice::WriteOnly));
    polish.close();
    dialogs_.answers["Create new log?"] = false;
    Start();
    EXPECT_TRUE(dialogs_.shown.contains(QStringLiteral("I can not find the current log\n") +
                                        QsoSaveController::HowToMakeALog()));
    EXPECT_EQ(adm_->Language, 4);
    EXPECT_FALSE(window_->LogModel().IsOpen());
}

// A log file found empty (zero bytes) lost its logs: before a new log is
// offered, the file is named with the copies of the logs found (the ADIF
// files saved at exit, the damaged files kept by a repair). A first start,
// where the file is missing, only offers the new log.
TEST_F(MainWindowTest, AnEmptyLogFileIsNamedWithTheCopiesOfItsLogsBeforeANewLogIsOffered) {
    // The path comes from the program itself, and the folder around it is made by hand because no
    // database has been opened yet.
    const QString logFile = DatabaseConnections::FilePath(DatabaseConnections::File::Logs);
    const QString dbFolder = QFileInfo(logFile).absolutePath();
    ASSERT_TRUE(QDir().mkpath(dbFolder));
    // Creates the file or cuts it to zero bytes and tells whether that worked, so each use can be
    // asserted.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    };
    // Both copies are put in place before the loop, so the first start case runs beside them as
    // well. It shows that copies lying in the folders do not cause a warning by themselves; only
    // the empty log file does.
    ASSERT_TRUE(touch(adm_->ProgramDir + "all_auto_20261201_1800_Home.adi"));
    ASSERT_TRUE(touch(dbFolder + "/logs-damaged-20261130-120000.mdb"));
    dialogs_.answers["Create new log?"] = false;
    struct Case {
        const char* what;
        bool emptyFile;
    };
    for (const Case& c : {Case{"first start", false}, Case{"empty log file", true}}) {
        SCOPED_TRACE(c.what);
        window_.reset();
        // The databases of the round before are closed so their files can be taken away. The two
        // side files go too, since SQLite could otherwise read them together with the new, empty
        // file.
        adm_->CloseDatabases();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(logFile + suffix);
        if (c.emptyFile) {
            ASSERT_TRUE(touch(logFile));
        }
        // The recorder keeps its lists from one start to the next, so they are emptied for each
        // case; otherwise the count of one warning below would include earlier ones.
        dialogs_.asked.clear();
        dialogs_.warnings.clear();
        Start();
        EXPECT_TRUE(dialogs_.asked.contains("Create new log?"));
        if (!c.emptyFile) {
            EXPECT_TRUE(dialogs_.warnings.isEmpty()) << dialogs_.warnings.join('\n').toStdString();
            continue;
        }
        // Exactly one warning, and the assertion also guards the reading of the first entry. The
        // message must then hold the full path of the log file, both copies and the folders they
        // lie in.
        ASSERT_EQ(dialogs_.warnings.size(), 1);
        const QString notice = dialogs_.warnings.first();
        for (const QString& named :
             {logFile, QString("all_auto_20261201_1800_Home.adi"), QDir::cleanPath(adm_->ProgramDir),
              QString("logs-damaged-20261130-120000.mdb"), dbFolder})
            EXPECT_TRUE(notice.contains(named)) << named.toStdString() << "\n" << notice.toStdString();
    }
}

TEST_F(MainWindowTest, OpensTheStoredLogAndSwitchesLogs) {
    OpenDatabases();
    const LogConfig a = AddLog("Alpha", "DL1AAA");
    const LogConfig b = AddLog("Bravo", "DL2BBB");
    AddQsos(a, 3, "AA");
    AddQsos(b, 5, "BB");
    // Bravo is the second log in the list, so opening it proves that the stored name was followed.
    // With no name stored the first log would open.
    TIni().WriteString("EditNewQso", "LogName", "Bravo");
    Start();

    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "Bravo");
    EXPECT_EQ(window_->LogModel().rowCount(), 5);
    EXPECT_EQ(window_->DBGrid1->CurrentKey(), window_->LogModel().KeyAt(4))
        << "the grid stands on the last row";
    EXPECT_EQ(window_->LogName->count(), 2);
    EXPECT_EQ(window_->LogName->maxVisibleItems(), 3);

    // Setting the index only changes what the box shows. The handler called next is the one that
    // reads the choice and opens that log, as it does when the operator closes the list.
    window_->LogName->setCurrentIndex(window_->LogName->findText("Alpha"));
    window_->LogNameCloseUp();
    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "Alpha");
    EXPECT_EQ(window_->LogModel().rowCount(), 3);
    // The position and the total are both 3, which agrees with the grid standing on the last row
    // of the log just opened.
    EXPECT_EQ(window_->LRecordCountLabel->text(), "QSO # 3 Total 3 ");

    // The log in use survives a restart.
    window_->close();
    // Read from the settings file after the close, so it shows what the next start will find and
    // not what the window remembers.
    EXPECT_EQ(MainIniValue("LogName"), "Alpha");
}

TEST_F(MainWindowTest, CreatesANewLogFromTheMenuAndOpensIt) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 2);
    Start();
    // Set only after Start, so the start-up itself cannot use it; the menu item below opens the
    // window that this script fills in.
    dialogs_.modal = CreateLog("Contest", "DL0XYZ");
    window_->Createnewlog2.trigger();
    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "Contest");
    EXPECT_EQ(window_->LogName->currentText(), "Contest");
    // The new log joins the existing one in the selector and does not replace it, and it has a
    // table of its own with no rows.
    EXPECT_EQ(window_->LogName->count(), 2);
    EXPECT_TRUE(window_->LogModel().IsOpen());
    EXPECT_EQ(window_->LogModel().rowCount(), 0);

    // Cancelling the window re-opens the log in use.
    dialogs_.modal = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    window_->Createnewlog2.trigger();
    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "Contest");
    EXPECT_EQ(window_->LogName->count(), 2);
}

TEST_F(MainWindowTest, LogsConfigurationRefreshesTheOpenLogAfterARenameOrADelete) {
    OpenDatabases();
    // The returned entry is kept because its index identifies the log after the rename, when its
    // name no longer can.
    const LogConfig alpha = AddLog("Alpha", "DL1AAA");
    AddQsos(alpha, 3);
    AddQsos(AddLog("Beta", "DL2BBB"), 1);
    loadReference_ = true;
    Start();
    ASSERT_EQ(window_->CurrentLog().Current()->LogName, "Alpha");
    EXPECT_TRUE(window_->LogsConfiguration1.isVisible() && window_->LogsConfiguration1.isEnabled());
    // Placed in the box without running the analysis, so that the later check of the last analysed
    // call shows it was the log change which caused it.
    window_->NewQSOPanel->Calling.setText("DL1ABC");

    // The open log gets a new name and a Russian call.
    dialogs_.modal = [](QDialog& dialog) {
        // The cast is to a reference, so a different dialog opening here throws and fails the test
        // at once.
        auto& form = dynamic_cast<TLogsConfigurationForm&>(dialog);
        EXPECT_EQ(form.CurrentRow()->LogName, "Alpha") << "the window opens on the open log";
        for (const auto& [edit, text] :
             {std::pair{form.Operator->eDescription, "Home"}, std::pair{form.Operator->ECall, "ua3aaa"}}) {
            // Typing adds to what a field holds, so the old text is selected first and the first
            // key replaces it. The expected name is HOME although Home is typed, so the window
            // changes it to capitals.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        // Apply stores the change and Close ends the window. The main window refreshes when the
        // dialog has returned, which is why the checks follow the trigger.
        form.ApplyButton->click();
        form.CloseButton->click();
        return form.result();
    };
    window_->LogsConfiguration1.trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    ASSERT_TRUE(window_->CurrentLog().Current());
    // The same index with a new name shows that the entry was changed in place and not written as
    // a second log; the selector still counts two.
    EXPECT_EQ(window_->CurrentLog().Current()->Index, alpha.Index);
    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "HOME");
    EXPECT_EQ(window_->LogName->currentText(), "HOME");
    EXPECT_EQ(window_->LogName->count(), 2);
    EXPECT_EQ(window_->LogModel().rowCount(), 3);
    EXPECT_TRUE(window_->windowTitle().contains("Russia")) << window_->windowTitle().toStdString();
    EXPECT_EQ(window_->NewQSOPanel->EntryState().LastAnalysedCall, "DL1ABC")
        << "the entered call is analysed again";

    // Deleting the open log opens the first one left.
    dialogs_.modal = [](QDialog& dialog) {
        auto& form = dynamic_cast<TLogsConfigurationForm&>(dialog);
        // The form's own question is replaced by a function that agrees, so no message box opens
        // that nobody could answer. The deletion takes the row the form stands on, which is the
        // open log.
        form.ConfirmDelete = [](const QString&) { return true; };
        form.De1Click();
        form.CloseButton->click();
        return form.result();
    };
    window_->LogsConfiguration1.trigger();
    ASSERT_TRUE(window_->CurrentLog().Current());
    EXPECT_EQ(window_->CurrentLog().Current()->LogName, "Beta");
    EXPECT_EQ(window_->LogName->currentText(), "Beta");
    EXPECT_EQ(window_->LogName->count(), 1);
    EXPECT_EQ(window_->LogModel().rowCount(), 1);
}

TEST_F(MainWindowTest, ClearLogDeletesTheContactsAfterAsking) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 50);
    Start();
    ASSERT_EQ(window_->LogModel().rowCount(), 50);
    // Notes both signals in one list, so that their order can be checked as well as their number.
    QStringList announced;
    QObject::connect(&window_->CurrentLog(), &CurrentLogSession::LogCleared,
                     [&](const LogConfig& cleared) { announced << "cleared " + cleared.LogName; });
    QObject::connect(&window_->CurrentLog(), &CurrentLogSession::LogOpened,
                     [&](const LogConfig& opened) { announced << "opened " + opened.LogName; });

    // Answers are looked up by the exact text of the question, which here contains the name of the
    // log.
    dialogs_.answers["Clear log Alpha ?"] = false;
    window_->Emptylog1.trigger();
    EXPECT_EQ(dialogs_.asked.last(), "Clear log Alpha ?");
    EXPECT_EQ(window_->LogModel().rowCount(), 50);
    EXPECT_TRUE(announced.isEmpty());

    dialogs_.answers["Clear log Alpha ?"] = true;
    window_->Emptylog1.trigger();
    EXPECT_EQ(window_->LogModel().rowCount(), 0);
    EXPECT_EQ(announced, (QStringList{"cleared Alpha", "opened Alpha"})) << "the log is opened again, empty";
    // Clearing empties the log but keeps its table and its entry in the list, so it can be opened
    // again and filled anew.
    EXPECT_TRUE(adm_->LogTableExists(log.LogFileName));
    EXPECT_EQ(LogList(adm_->LogWorkQuery()).All().size(), 1);
    EXPECT_TRUE(window_->LogModel().IsOpen());

    // A log whose table went away reports the failure instead of ending the program.
    adm_->LogWorkQuery().Exec(QStringLiteral("DROP TABLE \"%1\"").arg(log.LogFileName));
    // The scripted answer is still yes, so the command goes ahead and meets the dropped table. One
    // error shows that the failure was told once.
    window_->Emptylog1.trigger();
    EXPECT_EQ(dialogs_.errors.size(), 1);
}

TEST_F(MainWindowTest, StationPositionOfTheOpenedLog) {
    // The last log has neither a position nor a locator, so its place must come from the country
    // table, and that table has to be loaded.
    loadReference_ = true;
    OpenDatabases();
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        const char* grid;
        double homeLatitude;
        double homeLongitude;
    };
    // The stored longitude counts west as positive, so -35 means 35 east. In the second case the
    // locator wins over the row: JN58 has its centre at 48.5 north and 11 east, and the row's
    // longitude plays no part.
    const Case cases[] = {
        {"row", 48.5, -35.0, "", 48.5, 35.0},
        {"locator", 48.5, -35.0, "JN58", 48.5, 11.0},
    };
    for (const Case& c : cases)
        AddLog(c.name, "DL1AAA", c.latitude, c.longitude, c.grid);
    AddLog("territory", "DL1AAA");
    Start();
    for (const Case& c : cases) {
        window_->LogName->setCurrentIndex(window_->LogName->findText(c.name));
        window_->LogNameCloseUp();
        EXPECT_NEAR(window_->FHomeLatitude, c.homeLatitude, 1e-6) << c.name;
        EXPECT_NEAR(window_->FHomeLongitude, c.homeLongitude, 1e-6) << c.name;
    }
    window_->LogName->setCurrentIndex(window_->LogName->findText("territory"));
    window_->LogNameCloseUp();
    // Only a wide range is checked, because the exact point belongs to the shipped reference data
    // and may change with it.
    EXPECT_GT(window_->FHomeLatitude, 45.0) << "Germany's position from the country table";
    EXPECT_LT(window_->FHomeLatitude, 56.0);
    EXPECT_GT(window_->FHomeLongitude, 5.0);
}

TEST_F(MainWindowTest, ServicePasswordsOfTheLogGoToTheSecretStore) {
    OpenDatabases();
    // Filled by hand because the AddLog helper has no parameters for the service accounts.
    LogConfig config;
    config.LogName = "Alpha";
    config.CallSign = "DL1AAA";
    config.LogSet = "1";
    config.QRZCOMUserName = "dl1aaa";
    config.QRZCOMPassword = "s3cr3t-qrz";
    config.EQSLPassword = "s3cr3t-eqsl";
    config.AddeQSLlog = true;
    LogList(adm_->LogWorkQuery()).Add(config);
    Start();

    FormStorage& store = window_->FormStorage1();
    EXPECT_EQ(store.ReadValue("TfmEditNewQso", "QRZCOMUserName", QString()).toString(), "dl1aaa");
    // Read back through the form storage the password comes out whole, although the scan below
    // finds it in no settings file.
    EXPECT_EQ(store.ReadValue("TfmEditNewQso", "QRZCOMPassword", QString()).toString(), "s3cr3t-qrz");
    EXPECT_EQ(store.ReadValue("TfmEditNewQso", "EQSLPassword", QString()).toString(), "s3cr3t-eqsl");
    EXPECT_TRUE(store.ReadValue("TfmEditNewQso", "AddeQSLlog", false).toBool());
    // No settings file holds a password in the clear.
    for (const QString& folder : {env_.Home(), env_.Config()}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Two kinds of file are left out: the secret store itself and the databases, in which
            // the log's own row holds the passwords it was given above.
            if (path == SecretStore::FilePath() || path.endsWith(".mdb"))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // Both passwords begin with the same characters, so this one search finds either of
            // them.
            EXPECT_FALSE(text.contains("s3cr3t")) << path.toStdString();
        }
    }
}

TEST_F(MainWindowTest, AFailingGuardedStartupStepLetsTheStartupGoOn) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 2);
    // The failing step is a guarded one: its error is kept from the operator and the steps after
    // it still run. The next test fails an unguarded step and gets the opposite result.
    laterModules_.failAt = StartupPlace::ToolsMenu;
    Start();
    EXPECT_TRUE(laterModules_.ran.contains(StartupPlace::NetworkClock)) << "the last steps ran";
    // No log named in the settings file: the first log opens and the selector names it.
    EXPECT_EQ(window_->LogName->currentText(), "Alpha");
    // No dialog may tell of the failure, since the operator loses only the part that the failing
    // step would have added.
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    EXPECT_TRUE(window_->LogModel().IsOpen());
    EXPECT_TRUE(window_->Timer1.isActive());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_FALSE(splash_->isVisible());
}

TEST_F(MainWindowTest, AFailingUnguardedStartupStepEndsTheStartupButFreesTheWindow) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 2);
    laterModules_.failAt = StartupPlace::AutoStartTools;
    window_ = std::make_unique<TfmEditNewQso>(Services());
    window_->show();
    // The start-up is built and run by hand here in place of Start, because only this way can the
    // test read its outcome. The window is passed six times, once for each of the roles the steps
    // ask for.
    DeferredStartup startup(*window_, *window_, *window_, *window_, *window_, *window_);
    EXPECT_FALSE(startup.Steps().IsGuarded("auto-start tools"));
    const StepSequence::Outcome outcome = startup.Run();

    EXPECT_FALSE(outcome.Completed);
    // The outcome names the step by the same text that the step list uses, so the two have to
    // change together.
    EXPECT_EQ(outcome.FailedStep, "auto-start tools");
    EXPECT_EQ(dialogs_.errors, QStringList{"hook failed"});
    EXPECT_FALSE(laterModules_.ran.contains(StartupPlace::LanClient)) << "nothing after the failed step runs";
    // The log is opened by a later step than the one that failed, so it stays closed.
    EXPECT_FALSE(window_->LogModel().IsOpen());
    // Even so the window takes input and the splash has gone.
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_FALSE(splash_->isVisible());
    // Showing the window armed this timer. It must be stopped by the run, or its handler would
    // begin a second start-up.
    EXPECT_FALSE(window_->StartTimer.isActive());
}

TEST_F(MainWindowTest, StartupStepsRunInTheirOrder) {
    window_ = std::make_unique<TfmEditNewQso>(Services());
    // Only the names are taken from a start-up that is never run, so the test needs no databases
    // and no log.
    const QStringList steps =
        DeferredStartup(*window_, *window_, *window_, *window_, *window_, *window_).Steps().StepNames();
    // This is not the full list. Steps that are not named here may stand between these, as the
    // auto-start tools step does; only the order of the named ones is held.
    const QStringList order = {"auto-update files",
                               "proxy",
                               "disable window",
                               "language",
                               "open data bases",
                               "log selection",
                               "enable window and grid layouts",
                               "country table",
                               "unique-call table",
                               "province table",
                               "QSL colours",
                               "current log",
                               "clock",
                               "internet update checks",
                               "keyboard-layout prefixes",
                               "close splash"};
    // Starts at -1 so that a step at index 0 passes the first comparison.
    int last = -1;
    for (const QString& step : order) {
        const int at = steps.indexOf(step);
        // A name that is not in the list gives -1 and stops the test here, before the order is
        // compared with a useless index.
        ASSERT_GE(at, 0) << step.toStdString();
        EXPECT_GT(at, last) << step.toStdString();
        last = at;
    }
}

TEST_F(MainWindowTest, ClockShowsTheDxLocalTimeOfTheEnteredCall) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    Start();
    struct Case {
        QDateTime utc;
        double offset;
        const char* remote;
    };
    // The offsets are hours added to UTC. With 5.75 at 10:20 the sum is 16:05, and with -5 at
    // 02:10:30 it is 21:10:30 on the day before, of which only the time is shown.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 1), QTime(10, 20, 0), Qt::UTC), 99999.0, "10:20:00"}, // no territory: UTC
        {QDateTime(QDate(2024, 3, 1), QTime(2, 10, 30), Qt::UTC), -5.0, "21:10:30"},
        {QDateTime(QDate(2024, 3, 1), QTime(22, 0, 0), Qt::UTC), 3.0, "01:00:00"},
        {QDateTime(QDate(2024, 3, 1), QTime(10, 20, 0), Qt::UTC), 5.5, "15:50:00"},
        {QDateTime(QDate(2024, 3, 1), QTime(10, 20, 0), Qt::UTC), 5.75, "16:05:00"},
        {QDateTime(QDate(2024, 3, 1), QTime(1, 0, 0), Qt::UTC), -9.5, "15:30:00"},
    };
    // The DX local time belongs to an entered call.
    window_->NewQSOPanel->Calling.setText("DL1ABC");
    for (const Case& c : cases) {
        now_ = c.utc;
        // The offset is set straight into the entry's state, past the analysis of the call, so
        // each row of the table decides it alone.
        window_->NewQSOPanel->EntryState().FDxTimeDiff = c.offset;
        window_->Timer1Timer();
        EXPECT_EQ(window_->RemoteTime->text(), c.remote) << c.offset;
        EXPECT_EQ(window_->UTC->text(), c.utc.toString("HH:mm:ss")) << c.offset;
        EXPECT_EQ(window_->LastClockReading().DxLocalTime.time().toString("HH:mm:ss"), c.remote) << c.offset;
    }
    // In real-time mode the QSO time follows the clock.
    EXPECT_EQ(window_->NewQSOPanel->mTime.time(), QTime(1, 0, 0));

    // A cleared entry shows no DX local time, at once and at the next ticks.
    window_->NewQSOPanel->EmptyQSOExecute();
    // The text goes away at once and not only at the next tick. The offset returns to its unknown
    // value too, so the ticks that follow leave the field empty instead of showing UTC.
    EXPECT_TRUE(window_->RemoteTime->text().isEmpty());
    window_->Timer1Timer();
    EXPECT_TRUE(window_->RemoteTime->text().isEmpty());
    EXPECT_EQ(window_->DxTimeDiff(), MainClock::UnknownTimeDiff);
    window_->NewQSOPanel->Calling.setText("DL1ABC");
    // The analysis normally waits for a timer; its handler is called here directly so the new
    // offset is known before the tick.
    window_->NewQSOPanel->FindPrefixTimerTimer();
    window_->Timer1Timer();
    EXPECT_FALSE(window_->RemoteTime->text().isEmpty()) << "a new call has its DX time again";
}

// What the window's widgets are asked to do while it runs: layout passes, and paints per widget.
class WindowWork : public QObject {
public:
    // The filter sits on the application and not on the window, so it sees the events of child
    // widgets without being installed on each of them. The destructor takes it off again, which
    // ends the counting.
    explicit WindowWork(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~WindowWork() override { qApp->removeEventFilter(this); }
    int layouts = 0;
    QMap<QString, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events of other top-level windows are left out by comparing the window each widget
        // belongs to. Events for objects that are not widgets are passed over before the cast.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_) {
            if (event->type() == QEvent::LayoutRequest)
                ++layouts;
            else if (event->type() == QEvent::Paint)
                ++paints[watched->objectName()];
        }
        // The base class lets every event through, so counting does not change what the window
        // does.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

TEST_F(MainWindowTest, AClockTickRepaintsTheClocksAndLaysOutNothing) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    Start();
    window_->NewQSOPanel->Calling.setText("DL1ABC");
    window_->Timer1Timer();
    {
        // The start and the typed call settle first: a quarter second in which nothing is laid out.
        WindowWork settling(*window_);
        // The cap ends the wait after 15 seconds even if the window never comes to rest.
        const QDeadlineTimer cap(15000);
        // A count can never be -1, so the loop waits at least once. It ends when a whole quarter
        // second has added no layout pass.
        int seen = -1;
        while (settling.layouts != seen && !cap.hasExpired()) {
            seen = settling.layouts;
            QTest::qWait(250);
        }
    }
    // Made only after the first counter has gone with its block, so the layouts of the start are
    // not counted against the ticks.
    WindowWork work(*window_);
    // Readings of every width the digits give, on one day.
    for (const QTime time : {QTime(11, 11, 11), QTime(0, 0, 0), QTime(18, 48, 8), QTime(23, 59, 59)}) {
        now_ = QDateTime(QDate(2024, 3, 1), time, Qt::UTC);
        window_->Timer1Timer();
        // Paint events are queued, so the event loop has to run for a moment before they can be
        // counted.
        QTest::qWait(20);
        for (const QLabel* clock : {window_->UTC, window_->LocalTime, window_->RemoteTime}) {
            // A clock must have room for its text without asking for a new layout, whether the
            // digits are narrow ones or wide ones.
            EXPECT_GE(clock->contentsRect().width(), clock->fontMetrics().horizontalAdvance(clock->text()))
                << clock->objectName().toStdString() << " " << clock->text().toStdString() << " fits";
        }
    }
    EXPECT_EQ(work.layouts, 0) << "nothing is laid out again";
    EXPECT_GT(work.paints.value(QStringLiteral("UTC")), 0);
    // An absent name gives 0, so this also holds if the widget was never painted. All the readings
    // are on one day, hence the date has no reason to be drawn again.
    EXPECT_EQ(work.paints.value(QStringLiteral("mDate")), 0) << "the date did not change";
}

TEST_F(MainWindowTest, RefusedCloseLeavesTheClockRunning) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    Start();
    window_->NewQSOPanel->Calling.setFocus();
    // Typed as keys and not set as text, the way an operator enters a call. With a call entered
    // and not saved, closing has to ask.
    QTest::keyClicks(&window_->NewQSOPanel->Calling, "dl1abc");
    window_->NewQSOPanel->Name.setText("Hans");
    ASSERT_TRUE(window_->Timer1.isActive());

    // The answer must be keyed by the exact text, with its carriage return between the two
    // sentences.
    dialogs_.answers["Last QSO not saved!\rReally exit?"] = false;
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->Timer1.isActive());
    EXPECT_TRUE(window_->LogModel().IsOpen());
    // The outside links are stopped by a shutdown step. A refused close must not get as far as
    // that step, or the window would live on without its links.
    EXPECT_TRUE(laterModules_.ran.indexOf(ShutdownPlace::OutsideProgramLink) < 0) << "no link was stopped";

    dialogs_.answers["Last QSO not saved!\rReally exit?"] = true;
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->Timer1.isActive());
    // The entered contact stays for the outside programs.
    TIni vovov;
    // Turns the object to a different settings file from the main one, the file through which
    // other programs read the entry.
    vovov.SetFilename("vovov");
    // The call was typed in small letters and is written in capitals, as the panel holds it.
    EXPECT_EQ(vovov.ReadString("QSO", "Call", ""), "DL1ABC");
    EXPECT_EQ(vovov.ReadString("QSO", "Name", ""), "Hans");
}

TEST_F(MainWindowTest, ClosingWithNoCallAsksNothingAndSavesTheLogAsAdif) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 7);
    Start();
    // The exit writes an ADIF copy only while this item is checked, and its state is checked as
    // stored at the end.
    window_->AutosavelogtoADIF1.setChecked(true);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(dialogs_.asked.contains("Last QSO not saved!\rReally exit?"));
    // The name holds the moment of the save, so the test matches it by pattern. Exactly one file
    // may come from one exit.
    const QStringList files = QDir(adm_->ProgramDir).entryList({"all_auto_*_Alpha.adi"});
    ASSERT_EQ(files.size(), 1);
    QFile file(adm_->ProgramDir + files.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each contact ends with one EOR mark, so counting the marks counts the contacts written.
    EXPECT_EQ(file.readAll().count("<EOR>"), 7);
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "AutosavetoADIF", false).toBool());
}

namespace {

// The item of a menu bar's menus with this text; null when there is none.
QAction* MenuItem(QMenuBar& bar, const QString& text) {
    // The search goes through all menus at every depth and takes the first item whose text is
    // exactly equal. Hidden and disabled items are found too, so a test that cares about those
    // states has to check them itself.
    for (QMenu* menu : bar.findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->text() == text)
                return item;
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, RangeExportFromTheMenuWritesTheDatesChosenAndTheExitSaveFollowsItsFolder) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 5);
    now_ = QDateTime(QDate(2024, 3, 3), QTime(14, 5), Qt::UTC);
    Start();
    QAction* item = MenuItem(*window_->menuBar(), "ADIF, on eQSLcc or DXAtlas");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    for (const char* outside : {"MixW2.log", "Export log to JT65-HF-Comfort-3 (only mode JT65)"}) {
        QAction* offered = MenuItem(*window_->menuBar(), outside);
        ASSERT_NE(offered, nullptr);
        EXPECT_TRUE(offered->isVisible() && offered->isEnabled()) << outside;
    }

    dialogs_.modal = [](QDialog& dialog) {
        auto* form = dynamic_cast<TRangeForm*>(&dialog);
        // Any other dialog is turned down, so only the range window can lead to an export.
        if (!form)
            return int(QDialog::Rejected);
        form->rbDate->click();
        // The five contacts run from 1 to 5 January. Both ends of the range count, so 2 to 3
        // January picks DL11 and DL12, which are the two records expected below.
        TRangeForm::SetDate(*form->deFrom, QDate(2024, 1, 2));
        TRangeForm::SetDate(*form->deTo, QDate(2024, 1, 3));
        return int(QDialog::Accepted);
    };
    const QString folder = env_.Home() + "exports/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList proposed;
    LogExportCommands::Dialogs dialogs;
    // Stands in for the file chooser. It notes the proposed path and then answers with the same
    // file name in another folder, so the test can tell what was offered from what was chosen.
    dialogs.ChooseSaveFile = [&](const QString& name, const QString&, const QString&) {
        proposed << name;
        return folder + QFileInfo(name).fileName();
    };
    // Does nothing, so that no outside viewer opens the exported file.
    dialogs.OpenFile = [](const QString&) {};
    window_->Exports().SetDialogs(dialogs);
    item->trigger();
    ASSERT_EQ(proposed, QStringList{adm_->ProgramDir + "From_20240102_to_20240103_Alpha.adi"})
        << "no folder used yet: the data folder";
    QFile file(folder + QFileInfo(proposed.first()).fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("<EOR>"), 2);
    EXPECT_TRUE(text.contains("<OPERATOR:6>DL1AAA<CALL:4>DL11<QSO_DATE:8>20240102")) << text.constData();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    window_->AutosavelogtoADIF1.setChecked(true);
    EXPECT_TRUE(window_->close());
    // The chosen folder is remembered, and the copy made at exit goes there instead of the data
    // folder. The file name uses the clock's moment in local time, whatever the zone of the
    // machine.
    EXPECT_EQ(QDir(folder).entryList({"all_auto_*_Alpha.adi"}),
              QStringList{"all_auto_" + now_.toLocalTime().toString("yyyyMMdd_HHmm") + "_Alpha.adi"});
}

TEST_F(MainWindowTest, GridExportWritesTheSelectedContactsAndOpensTheFile) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 4);
    Start();
    window_->DBGrid1->setFocus();
    // Selects the second row alone. The next call adds the fourth row to the selection without
    // dropping this one, so DL11 and DL13 are selected and the contact between them is not.
    window_->DBGrid1->selectRow(1);
    window_->DBGrid1->selectionModel()->select(window_->LogModel().index(3, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString opened;
    LogExportCommands::Dialogs dialogs;
    dialogs.ChooseSaveFile = [this](const QString& name, const QString&, const QString&) {
        return env_.Home() + QFileInfo(name).fileName();
    };
    // The path handed over for opening is the only way to learn the full name of the file, whose
    // start alone is known.
    dialogs.OpenFile = [&opened](const QString& path) { opened = path; };
    window_->Exports().SetDialogs(dialogs);
    QAction* item = nullptr;
    // The grid's menu is made of the actions attached to the grid, so the item is looked for there
    // and not in the menu bar.
    for (QAction* action : window_->DBGrid1->actions())
        if (action->text() == "Export to Adif")
            item = action;
    ASSERT_NE(item, nullptr) << "the log grid's menu offers the export";
    item->trigger();
    // The date in the name is that of the fixture's clock, 1 March 2024, and not of the contacts.
    ASSERT_TRUE(opened.startsWith(env_.Home() + "Selected_20240301")) << opened.toStdString();
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("<PROGRAMID:10>VORNIK log\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("<EOR>"), 2);
    EXPECT_TRUE(text.contains("<CALL:4>DL11<")) << text.toStdString();
    EXPECT_TRUE(text.contains("<CALL:4>DL13<")) << text.toStdString();
}

TEST_F(MainWindowTest, WsjtxExportKeepsABackupOfItsLog) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    const QString folder = env_.Home() + "WSJT-X";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString log = folder + "/wsjtx_log.adi";
    {
        QFile own(log);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        // A log that the other program has already written. Its contact W1ABC is not in the open
        // log, so only a backup can still hold it after the export.
        own.write("WSJT-X ADIF Export<eoh>\n<call:5>W1ABC <eor>\n");
    }
    // Names the folder in the settings, so the export finds the log there and no file chooser is
    // needed.
    window_->FormStorage1().SaveValue("TfmEditNewQso", "WsjtxDataFolder", folder);
    QAction* item =
        MenuItem(*window_->menuBar(), "Export log to WSJT-X  (only mode JT9-*)  (v0.7, r3071) or over");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(dialogs_.shown.contains("Export log to the file:\r" + log))
        << dialogs_.shown.join('|').toStdString();
    const QStringList backups = QDir(folder).entryList({"wsjtx_log.adi.*.bak"});
    ASSERT_EQ(backups.size(), 1);
    QFile backup(folder + "/" + backups.first());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_TRUE(backup.readAll().contains("W1ABC"));
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The file had this mark in small letters before, and the search minds the case, so finding it
    // in capitals shows that the file was written anew. The open log has only SSB contacts, hence
    // no records.
    EXPECT_TRUE(text.contains("<EOH>")) << "no JT9 contact: the header alone";
    EXPECT_EQ(text.count("<EOR>"), 0);
}

TEST_F(MainWindowTest, OutsideProgramTextLogsAreWrittenToTheFileChosen) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    const QString folder = env_.Home() + "mixw/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList proposed;
    QString chosen;
    LogExportCommands::Dialogs dialogs;
    // The answer is read from the variable at each call, so the test can change the chosen file
    // between two exports.
    dialogs.ChooseSaveFile = [&](const QString& name, const QString&, const QString&) {
        proposed << name;
        return chosen;
    };
    window_->Exports().SetDialogs(dialogs);

    chosen = folder + "MixW2.Log";
    QAction* mixw = MenuItem(*window_->menuBar(), "MixW2.log");
    ASSERT_NE(mixw, nullptr);
    mixw->trigger();
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting at line feeds gives one part more than there are lines: three contacts and an
    // empty last part.
    ASSERT_EQ(lines.size(), 4) << "three lines and the end of the last";
    EXPECT_TRUE(lines[0].startsWith("DL1AAA;DL10;")) << lines[0].constData();
    // The carriage return is still there, because the split removes only the line feed of the pair
    // that ends each line.
    EXPECT_TRUE(lines[0].endsWith(";;;;;;;;;;\r")) << lines[0].constData();
    mixw->trigger();
    EXPECT_EQ(proposed.last(), folder + "MixW2.Log") << "the folder of the last log is offered";

    // This export accepts only its own extension, and .txt is not it. The refusal is one error
    // message, and no file may be left under the chosen name.
    chosen = folder + "JT65.txt";
    QAction* jt65 = MenuItem(*window_->menuBar(), "Export log to JT65-HF-Comfort-3 (only mode JT65)");
    ASSERT_NE(jt65, nullptr);
    jt65->trigger();
    EXPECT_FALSE(QFile::exists(chosen));
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith("The file must have the extension")) << dialogs_.errors[0].toStdString();
}

TEST_F(MainWindowTest, AFullDiskAtExitKeepsTheSettingsFileAndSaysSo) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    const QString path = TIni().ProfilePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Gives the settings file a known content before the window starts, so there is something
        // that a failed write could lose.
        file.write("[EditNewQso]\r\nLogName=Alpha\r\n");
    }
    Start();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken after the start, because the start-up may write settings itself; what counts is that
    // the exit leaves this state untouched.
    const QByteArray before = file.readAll();
    file.close();
    window_->AutosavelogtoADIF1.setChecked(true);
    {
        // No file can grow while this object lives. The block keeps the limit to the close alone,
        // so that it no longer holds when the files are read afterwards.
        FileSizeLimit full(0);
        // The window still closes: a disk that takes nothing must not keep the program from
        // ending.
        EXPECT_TRUE(window_->close());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(MainIniValue("LogName"), "Alpha");
    // One message for the settings file, which names its path, and one for the ADIF copy, in the
    // order of the two writes.
    ASSERT_EQ(dialogs_.errors.size(), 2) << dialogs_.errors.join('\n').toStdString();
    EXPECT_TRUE(dialogs_.errors[0].contains(path)) << dialogs_.errors[0].toStdString();
    EXPECT_TRUE(dialogs_.errors[1].startsWith("The log was not saved in ADIF."))
        << dialogs_.errors[1].toStdString();
    // A save that failed must not leave an empty or cut file that looks like a copy of the log.
    EXPECT_TRUE(QDir(adm_->ProgramDir).entryList({"all_auto_*"}).isEmpty());
}

TEST_F(MainWindowTest, DeveloperModeSkipsTheAdifSaveAndTheBackup) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    // Set before the start, so that the window is built up in this mode from the beginning; the
    // item checked below shows that it was.
    adm_->DeveloperMode = true;
    Start();
    EXPECT_TRUE(window_->Fldigi2.isVisible());
    window_->AutosavelogtoADIF1.setChecked(true);
    // Both exit tasks are switched on, so that their absence afterwards can only come from the
    // mode.
    window_->VORNIKBackup31.setChecked(true);
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(QDir(adm_->ProgramDir).entryList({"all_auto_*.adi"}).isEmpty());
    EXPECT_TRUE(startedAfterExit_.isEmpty());
}

TEST_F(MainWindowTest, LanguageChangeRestartsAfterTheQuestion) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    Start(); // the Russian file is there: the program ships it
    QTest::keyClicks(&window_->NewQSOPanel->Calling, "dl1abc");
    // Refusing the exit must cancel the whole change: the window stays and no restart is arranged.
    // The same item is then used again with the other answer.
    dialogs_.answers["Last QSO not saved!\rReally exit?"] = false;
    window_->LanguageItems[1]->trigger();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(startedAfterExit_.isEmpty());

    dialogs_.answers["Last QSO not saved!\rReally exit?"] = true;
    window_->LanguageItems[1]->trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(startedAfterExit_.size(), 1) << "only the restart";
    // The number of the chosen language is stored, so the restarted program begins with it.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "Uselanguage", 0).toInt(), 1);
}

TEST_F(MainWindowTest, TheLanguageMenuEnablesOnlyLanguagesWhoseFileIsThere) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    // Returns the language numbers of the enabled items in menu order. On the way it also checks
    // that items which cannot be chosen stay visible.
    const auto enabled = [this] {
        QList<int> on;
        for (const auto& item : window_->LanguageItems) {
            EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
            if (item->isEnabled())
                on << item->data().toInt();
        }
        return on;
    };
    // Only the data folder's files count here: the shipped ones are out of reach.
    QTemporaryDir noShippedFiles;
    // Points the program at an empty folder in place of its shipped files, so each language file
    // found must be one that this test has put into the data folder.
    qputenv("VORNIK_SHARE", noShippedFiles.path().toUtf8());
    // Takes the variable back when the test ends, also when a fatal assertion leaves it early.
    // Otherwise the tests after this one would look for shipped files in a folder that is gone.
    struct Unset {
        ~Unset() { qunsetenv("VORNIK_SHARE"); }
    } unset;
    // Russian was chosen once, but its file is not there: the program speaks English and says so.
    FormStorage().SaveValue("TfmEditNewQso", "Uselanguage", 1);
    Start();
    EXPECT_EQ(enabled(), QList<int>{0});
    // The stored choice is 1, but the language in force falls back to 0 and the menu marks that
    // item, so the menu shows what the program really speaks.
    EXPECT_EQ(adm_->Language, 0);
    EXPECT_TRUE(window_->LanguageItems[0]->isChecked());
    EXPECT_EQ(window_->Selectall1.text(), "Select all");

    // Each language's file, alone in the data folder, enables its item and no other.
    const struct {
        int language;
        const char* file;
        const char* item;
    } languages[] = {
        {1, "LanguageFile", "Русский"},          {2, "LanguageFile_spanish", "Spanish"},
        {3, "LanguageFile_czech", "Czech"},       {4, "LanguageFile_polski", "Polski"},
        {5, "LanguageFile_ukraine", "Украинский"}, {6, "LanguageFile_hungarian", "Magyar"},
        {7, "LanguageFile_portuguese", "Portugues"}, {8, "LanguageFile_italian", "Italian"},
        {9, "LanguageFile_china", "China"},
    };
    for (const auto& row : languages) {
        QFile file(adm_->ProgramDir + row.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Looks at the files again and sets the items anew, without a restart of the window.
        window_->ApplyLanguage();
        // English needs no file, so 0 is in each result. The file's own language must be the only
        // other one.
        EXPECT_EQ(enabled(), (QList<int>{0, row.language})) << row.file;
        EXPECT_EQ(window_->LanguageItems[row.language]->text(), QString::fromUtf8(row.item));
        // Removed before the next round, so that each file is tested alone.
        ASSERT_TRUE(file.remove());
    }
    window_->close();

    // With the Russian file in the data folder, chosen it translates the window.
    QFile file(adm_->ProgramDir + "LanguageFile");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A line of the file holds the English text, an equals sign and the translation.
    file.write(QStringLiteral("Select all=Выделить все\n").toUtf8());
    file.close();
    // The earlier run fell back to English in the data module too, so the choice is set both there
    // and in the stored settings before the second start.
    adm_->Language = 1;
    FormStorage().SaveValue("TfmEditNewQso", "Uselanguage", 1);
    Start();
    EXPECT_EQ(enabled(), (QList<int>{0, 1}));
    EXPECT_TRUE(window_->LanguageItems[1]->isChecked());
    EXPECT_EQ(window_->Selectall1.text(), QStringLiteral("Выделить все"));
}

// Every caption, hint and column title of the main window and of its dialogs is
// in the shipped Russian file, so a window added without its texts shows up here.
TEST_F(MainWindowTest, TheShippedRussianFileCoversTheWindowsTexts) {
    OpenDatabases();
    window_ = std::make_unique<TfmEditNewQso>(Services());
    // The log grids title their columns with the log's field names, which they keep.
    EXPECT_EQ(TextsMissingFromTheRussianFile(*window_, false), "") << "main window";

    // The dialogs are only built and never shown: their texts exist from construction on. The
    // filter window also needs the main window's grid, so the main window has to be there first.
    TNewLogForm newLog(adm_->LogWorkQuery());
    TLogsConfigurationForm logs(adm_->LogWorkQuery());
    FormStorage storage;
    TfmImportADIF import(storage);
    TfmFilterForm filter(*window_->DBGrid1);
    const std::pair<const char*, QWidget*> dialogs[] = {
        {"new log", &newLog}, {"logs", &logs}, {"ADIF import", &import}, {"filter", &filter}};
    // An empty result means that nothing is lacking. If a text has no entry in the file, the
    // comparison prints it along with the name of the dialog.
    for (const auto& [name, dialog] : dialogs)
        EXPECT_EQ(TextsMissingFromTheRussianFile(*dialog), "") << name;
}

namespace {

// The contact the save tests enter, typed into the real panel of the window.
// The operator waits for the analysis of the call before typing the rest,
// since the analysis of a new call empties the correspondent's fields.
void TypeContact(TfmEditNewQso& window, const QString& call, const QString& name,
                 bool waitForAnalysis = true) {
    NewQsoPanel& panel = *window.NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, call);
    // Runs the analysis at once if it is pending, in place of waiting for its timer. Without it
    // the fields typed next would be emptied when the timer fires, so a caller that passes false
    // wants the save to happen first.
    if (waitForAnalysis && panel.FindPrefixTimer.isActive())
        panel.FindPrefixTimerTimer();
    panel.Band.setCurrentText("14.074");
    panel.Mode.setCurrentText("SSB");
    panel.Reportsent.setCurrentText("59");
    panel.Reportrcvd.setCurrentText("57");
    panel.Name.setText(name);
    // Leaves the focus in the call box, where a test sends its save key next.
    panel.Calling.setFocus();
}

void ActivateWindow(QWidget& window) {
    QApplication::setActiveWindow(&window);
    // Shortcuts work only in an active window. A fatal failure here leaves just this helper, and
    // the calling test goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventWaitMs));
}

} // namespace

TEST_F(MainWindowTest, SavedContactReachesTheLogWithItsDerivedColumnsAndShowsLast) {
    loadReference_ = true;
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "UA3AAA");
    AddQsos(log, 20);
    Start();
    ActivateWindow(*window_);
    // Remembers how often the list of keys has been read so far. The same number after the save
    // proves that the grid took in the new row without reading the whole log again.
    const int keyReads = window_->LogModel().Query()->KeyListReads();

    TypeContact(*window_, "dl1abc", "O'Brien");
    NewQsoPanel& panel = *window_->NewQSOPanel;
    // Territory is filled by the analysis, and the derived columns checked below come from the
    // same reference data, so the save waits until it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, kEventWaitMs));
    QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);

    EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    QSqlQuery row = adm_->LogWorkQuery().Query(
        QStringLiteral("SELECT UnUsedIndex, OMName, QSOBand, DigiBand, Call, WPX, Continent, CQZone, "
                       "QSOReportRecived FROM \"%1\" WHERE CallSign = :c")
            .arg(log.LogFileName),
        {{"c", "DL1ABC"}});
    ASSERT_TRUE(row.next()) << "the contact is in the log table";
    const qint64 key = row.value(0).toLongLong();
    // The name typed was O'Brien. What is stored has a capital only at the start of the word, and
    // the apostrophe passes into the database and back.
    EXPECT_EQ(row.value(1).toString(), "O'brien") << "an apostrophe survives the round trip";
    EXPECT_EQ(row.value(2).toString(), "14.074");
    // The band column keeps the frequency as entered, 14.074, while this one holds the band as a
    // number, 14.
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 14.0);
    EXPECT_EQ(row.value(4).toString(), "DL1ABC");
    EXPECT_EQ(row.value(5).toString(), "DL1");
    EXPECT_EQ(row.value(6).toString(), "EU");
    EXPECT_EQ(row.value(7).toString(), "14");
    EXPECT_EQ(row.value(8).toString(), "57");

    // The grid shows the new contact as its last row, without reading the log again.
    EXPECT_EQ(window_->LogModel().rowCount(), 21);
    // Twenty contacts were there before, so the new one has row index 20. The key is compared with
    // the one read from the table, which ties the row in the grid to the stored record.
    EXPECT_EQ(window_->LogModel().KeyAt(20), key);
    EXPECT_EQ(window_->DBGrid1->CurrentKey(), key);
    EXPECT_EQ(window_->LogModel().Query()->KeyListReads(), keyReads);
    EXPECT_EQ(window_->LRecordCountLabel->text(), "QSO # 21 Total 21 ");
    // The panel is ready for the next contact.
    EXPECT_TRUE(panel.Calling.text().isEmpty());
    EXPECT_TRUE(panel.Name.text().isEmpty());
}

TEST_F(MainWindowTest, ASaveThatFailsAtTheDatabaseKeepsThePanelFilled) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 3);
    Start();
    ActivateWindow(*window_);
    TypeContact(*window_, "ok1xyz", "Jan");
    // The log table goes away behind the window's back.
    adm_->LogWorkQuery().Exec(QStringLiteral("DROP TABLE \"%1\"").arg(log.LogFileName));
    // The panel was filled while the table still existed, so the save gets past its own checks and
    // fails only when it writes.
    QTest::keyClick(&window_->NewQSOPanel->Calling, Qt::Key_S, Qt::AltModifier);

    EXPECT_FALSE(dialogs_.shown.isEmpty()) << "the failure is shown";
    // After a good save these fields would be empty. Keeping them lets the operator try again
    // without typing the contact a second time.
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "OK1XYZ");
    EXPECT_EQ(window_->NewQSOPanel->Name.text(), "Jan");
}

TEST_F(MainWindowTest, EnterSavesOnlyUnderTheChosenOption) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    Start();
    ActivateWindow(*window_);
    TypeContact(*window_, "ok1xyz", "Jan");
    QTest::keyClick(&window_->NewQSOPanel->Calling, Qt::Key_Return);
    EXPECT_EQ(window_->LogModel().rowCount(), 0) << "Enter saves nothing under \"None\"";

    // Chooses an option under which Enter saves. The contact is still in the panel from the first
    // try, because a press that saves nothing does not clear it either.
    window_->NewQSOPanel->ForworkinthemodeofPileup1.trigger();
    window_->NewQSOPanel->Calling.setFocus();
    QTest::keyClick(&window_->NewQSOPanel->Calling, Qt::Key_Return);
    EXPECT_EQ(window_->LogModel().rowCount(), 1);
}

TEST_F(MainWindowTest, CompactAndRepairRestartsTheProgramWithTheLogsKept) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 10);
    Start();
    // From here on job 20 compacts the real files instead of only being noted.
    compact_ = true;
    window_->CompactandRepairDatabase1.trigger();
    EXPECT_TRUE(jobs_.contains(20));
    EXPECT_FALSE(window_->isVisible());
    // The one program started is this same executable, so the command ends in a restart.
    EXPECT_EQ(startedAfterExit_, QStringList{QFileInfo(QApplication::applicationFilePath()).fileName()});
    // The compacted files still hold the log.
    ASSERT_TRUE(adm_->OpenDatabases(QStringLiteral("admin"), QString()));
    EXPECT_EQ(LogList(adm_->LogWorkQuery()).All().size(), 1);
    // Counted in the table itself after the files were opened again, since the window and its grid
    // have gone.
    EXPECT_EQ(adm_->LogWorkQuery().Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(log.LogFileName)),
              10);
}

// A termination signal (a log-out) while the repair's report is up ends the
// program: the box goes, and nothing starts once the process has ended.
TEST_F(MainWindowTest, ATerminationSignalDuringCompactAndRepairEndsWithoutARestart) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    TerminationSignals termination;
    // Ties the signal to the window. It has to exist before the signal is raised, because without
    // a handler SIGTERM would end the test process itself.
    TerminationClose close(termination, *window_, *window_);
    bool boxShown = false;
    duringCompaction_ = [&boxShown] {
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("Vornik"),
            QStringLiteral("\"logs.mdb\" was damaged: the rows that could still be read were saved "
                           "into a new file, 3 rows in all."));
        // The timer can fire only when the box runs its own event loop, so the signal arrives
        // while the box is open.
        QTimer::singleShot(0, [&boxShown] {
            boxShown = true;
            std::raise(SIGTERM);
        });
        // Returns only when the box has been closed. Nobody answers it here, so it is the
        // termination that has to close it; otherwise the test would hang at this line.
        box.exec();
    };
    compact_ = true;
    window_->CompactandRepairDatabase1.trigger();
    EXPECT_TRUE(boxShown);
    // The window may close a little after the command has returned, so the test waits for it with
    // a limit of ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->isVisible(); }, 10000));
    // A repair normally ends with a restart. The termination must win over it, so the list stays
    // empty.
    EXPECT_TRUE(startedAfterExit_.isEmpty()) << startedAfterExit_.join(' ').toStdString();
}

TEST_F(MainWindowTest, AWayOutAnsweredNoLeavesEverythingAsItWas) {
    // Each item that ends the program to act on the way out asks before it closes anything.
    struct Case {
        const char* item;
        std::function<void(TfmEditNewQso&)> trigger;
    };
    const std::vector<Case> cases = {
        {"Compact and Repair Database", [](TfmEditNewQso& w) { w.CompactandRepairDatabase1.trigger(); }},
        {"a language", [](TfmEditNewQso& w) { w.LanguageItems[1]->trigger(); }},
        {"Create log backup", [](TfmEditNewQso& w) { w.Createlogbackup1.trigger(); }},
    };
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 4);
    QFile helper(adm_->ProgramDir + "vornik-backup");
    // An empty file is enough for the backup item to be offered. It has to be there before the
    // start, when the window decides which items to show.
    ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
    helper.close();
    Start();
    compact_ = true;
    window_->AutosavelogtoADIF1.setChecked(true);
    QTest::keyClicks(&window_->NewQSOPanel->Calling, "dl1abc");
    dialogs_.answers["Last QSO not saved!\rReally exit?"] = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Emptied for each item, so the question found below was asked by this one and not by the
        // item before it.
        dialogs_.asked.clear();
        c.trigger(*window_);
        EXPECT_TRUE(dialogs_.asked.contains("Last QSO not saved!\rReally exit?"));
        EXPECT_TRUE(window_->isVisible());
        // The question must come before the job: compacting first and asking afterwards would have
        // closed the log already.
        EXPECT_FALSE(jobs_.contains(20)) << "nothing was compacted";
        EXPECT_TRUE(window_->LogModel().IsOpen());
        EXPECT_EQ(window_->LogModel().rowCount(), 4);
        EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "DL1ABC");
        // A flag left set after the refusal would make the next ordinary exit restart the program
        // or run the backup.
        EXPECT_FALSE(window_->FRestartOnClose);
        EXPECT_FALSE(window_->FRunBackupOnClose);
    }

    // A later exit does only what an exit does, the log's ADIF copy included.
    window_->NewQSOPanel->Calling.clear();
    // With the call box empty there is nothing unsaved, so the close goes through without the
    // question that is still set to be answered with no.
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(startedAfterExit_.isEmpty());
    const QStringList files = QDir(adm_->ProgramDir).entryList({"all_auto_*_Alpha.adi"});
    ASSERT_EQ(files.size(), 1);
    QFile file(adm_->ProgramDir + files.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("<EOR>"), 4);
}

TEST_F(MainWindowTest, GridMenuEditQsoOpensTheEditDialogOfTheFocusedContact) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    const qint64 second = window_->LogModel().KeyAt(1);
    ASSERT_TRUE(window_->DBGrid1->GoToKey(second));

    QAction* edit = nullptr;
    for (QAction* action : window_->DBGrid1->actions()) {
        if (action->text() == "Edit Qso")
            edit = action;
    }
    ASSERT_NE(edit, nullptr) << "the log grid's menu offers Edit Qso";
    QString editedCall;
    // The dialog is read while it is open and then turned down, so the contact is not changed. The
    // band and the call together show which contact it was opened for.
    dialogs_.modal = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TfmEditQso*>(&dialog);
        if (form)
            editedCall = form->DBQSOBand->currentText() + "|" + form->CallSign->text();
        return int(QDialog::Rejected);
    };
    edit->trigger();
    EXPECT_EQ(editedCall, "14|DL11");
    EXPECT_EQ(window_->DBGrid1->CurrentKey(), second) << "the focus stays on the edited contact";

    // Enter in the grid takes the same way.
    editedCall.clear();
    // The remembered text was emptied just before, so the same value can only come from the dialog
    // opened by this key.
    QTest::keyClick(window_->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(editedCall, "14|DL11");
}

TEST_F(MainWindowTest, DeleteKeyRemovesTheSelectedContactOnYes) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 3);
    Start();
    const qint64 second = window_->LogModel().KeyAt(1);
    window_->DBGrid1->setFocus();
    window_->DBGrid1->selectRow(1);

    dialogs_.answers["Delete record?"] = false;
    QTest::keyClick(window_->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(dialogs_.asked.last(), "Delete record?");
    EXPECT_EQ(window_->LogModel().rowCount(), 3);

    dialogs_.answers["Delete record?"] = true;
    // The row is selected anew after the refusal, so the second press again applies to this one
    // contact.
    window_->DBGrid1->selectRow(1);
    QTest::keyClick(window_->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(window_->LogModel().rowCount(), 2);
    // A key that is no longer in the grid has the row -1. The writer below looks for it in the
    // table as well, so both the view and the stored log are checked.
    EXPECT_EQ(window_->LogModel().RowOfKey(second), -1);
    LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
    EXPECT_EQ(writer.RecordCount(), 2);
    EXPECT_FALSE(writer.Read(second).has_value());
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(MainWindowTest, FilterSetupOpensTheFilterWindowPresetFromTheEntry) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    // No filter window exists until the item is used, so the one found afterwards was made by it.
    ASSERT_EQ(fmFilterForm(), nullptr);
    window_->NewQSOPanel->Calling.setText("DL1ABC/P");
    window_->FilterSetup.trigger();
    TfmFilterForm* filter = fmFilterForm();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isVisible());
    // The preset is the base call: DL1ABC/P gives DL1ABC, without the portable ending.
    EXPECT_EQ(filter->findChild<QLineEdit*>("eCall")->text(), "DL1ABC");

    // Shown again, the same window comes to the front.
    window_->FilterSetup.trigger();
    EXPECT_EQ(fmFilterForm(), filter);
    filter->close();
    // Closing only asks for the window to be deleted later. The pending deletion is carried out
    // here, since the test runs no event loop of its own that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fmFilterForm(), nullptr);
}

TEST_F(MainWindowTest, ImportFromAdifRunsJobFiveThroughItsWindowAndReopensTheLog) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 2);
    Start();
    ASSERT_NE(window_->AdifImport(), nullptr);
    // Puts the real import routine into the job table. Without this the runner would only note
    // number 5 and nothing would be imported.
    window_->AdifImport()->Register(jobTable_);
    dialogs_.modal = [](QDialog& dialog) {
        auto* import = qobject_cast<TfmImportADIF*>(&dialog);
        if (!import)
            return int(QDialog::Rejected);
        import->SetFileName(QStringLiteral(VORNIK_TEST_DATA "/adif/fldigi_logbook.adi"));
        // Without the reference tables here, countries stay as the file has them.
        import->ConputeDXCCfromCallsign.setChecked(false);
        import->accept();
        return int(QDialog::Accepted);
    };
    // Drops the jobs of the start-up, so the list compared below holds only what the import ran.
    jobs_.clear();
    window_->ImportFromAdif1.trigger();

    EXPECT_EQ(jobs_, QList<int>{5});
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join("\n").toStdString();
    // fldigi's file carries fields the log has no column for: the message and the error list count them.
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown[0].startsWith(
        QStringLiteral("Imported QSOs: 2\nValues the log has no column for, not kept:\n")))
        << dialogs_.shown[0].toStdString();
    EXPECT_TRUE(dialogs_.shown[0].contains(QStringLiteral("MY_GRIDSQUARE")));
    QFile errorList(window_->AdifImport()->LastErrorFile());
    ASSERT_TRUE(errorList.open(QIODevice::ReadOnly));
    EXPECT_TRUE(errorList.readAll().contains("MY_GRIDSQUARE"));
    // The grid shows the log again with the two imported contacts.
    EXPECT_TRUE(window_->LogModel().IsOpen());
    // Two contacts were in the log and two came from the file. In the query below the keys above 2
    // are the imported ones, as the first two rows took 1 and 2.
    EXPECT_EQ(window_->LogModel().rowCount(), 4);
    EXPECT_EQ(
        adm_->LogWorkQuery()
            .Scalar(QStringLiteral("SELECT group_concat(QSOMode, ',') FROM \"%1\" WHERE UnUsedIndex > 2")
                        .arg(log.LogFileName))
            .toString(),
        "PSK31,RTTY");
}

TEST_F(MainWindowTest, UpdateTheDataInTheLogRunsItsJobOverTheOpenLogAndReopensIt) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 3);
    // Zones stored unpadded, as older versions left them.
    adm_->LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET CQZone = '5'").arg(log.LogFileName));
    Start();
    ASSERT_NE(window_->MaintenanceJobs(), nullptr);
    // With the real routines registered, job 22 changes the table. Otherwise it would only be
    // counted and the zones would stay as they are.
    window_->MaintenanceJobs()->Register(jobTable_);
    window_->NewQSOPanel->Calling.setText("DL1ABC");

    QAction* item = nullptr;
    for (QAction* action : window_->menuBar()->findChild<QMenu*>("OperationswithaLogbook1")->actions()) {
        if (action->text() == "Update the data in the log")
            item = action;
    }
    ASSERT_NE(item, nullptr);
    jobs_.clear();
    item->trigger();

    EXPECT_EQ(jobs_, QList<int>{22});
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join("\n").toStdString();
    LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(writer.Read(window_->LogModel().KeyAt(row))->CQZone, "05");
    // The log is open again in full, standing on its last row.
    EXPECT_TRUE(window_->LogModel().IsOpen());
    EXPECT_EQ(window_->LogModel().rowCount(), 3);
    EXPECT_EQ(window_->DBGrid1->CurrentKey(), window_->LogModel().KeyAt(2));
    EXPECT_EQ(window_->NewQSOPanel->EntryState().LastAnalysedCall, "DL1ABC")
        << "the entered call is analysed again";
}

namespace {

// Leaves out the separators, so a test can compare the items of a menu with a plain list of texts.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            captions << action->text();
    return captions;
}

// Looks only in the list it is given and not in submenus. The first exact match wins, and null
// means there is none.
QAction* ItemCaptioned(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* action : actions)
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Records every address the program hands to the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name of its slot, so the text here has to match the slot below.
    // As long as this object lives, no address reaches a real browser.
    UrlRecorder() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Must be undone, or an address opened later would be passed to an object that no longer
    // exists.
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

} // namespace

TEST_F(MainWindowTest, FreqFormatItemsAreOneStoredRadioGroupThatFormatsTheRigFrequency) {
    window_ = std::make_unique<TfmEditNewQso>(Services());
    auto* menu = window_->menuBar()->findChild<QMenu*>("Freqformat");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->parentWidget(), nullptr);
    EXPECT_EQ(menu->parentWidget()->objectName(), "AdjustingLogbook1");
    EXPECT_EQ(menu->parentWidget()->parentWidget()->objectName(), "Settings1");
    EXPECT_EQ(Captions(menu->actions()),
              QStringList({"Freq format 14.122.89", "Freq format 14.12289", "Freq format 14.122",
                           "Freq format 14", "Freq format 14122.8"}));
    FrequencyFormatItems& items = window_->FreqFormats;
    EXPECT_TRUE(items.Freqformat1.isChecked()) << "the first format holds at first";
    EXPECT_EQ(window_->NewQSOPanel->Bands().Format(), FrequencyFormat::Freqformat1);

    struct Case {
        QAction* item;
        FrequencyFormat format;
        const char* band; // 14,074,000 Hz from the rig
    };
    // The first format is chosen at the start, so it comes last in the table; that way each
    // trigger changes the choice. The same 14074000 Hz gives, for example, 14.074 in the third
    // format and 14074.0 in the fifth.
    const Case cases[] = {
        {&items.Freqformat2, FrequencyFormat::Freqformat2, "14.07400"},
        {&items.Freqformat3, FrequencyFormat::Freqformat3, "14.074"},
        {&items.Freqformat4, FrequencyFormat::Freqformat4, "14"},
        {&items.Freqformat5, FrequencyFormat::Freqformat5, "14074.0"},
        {&items.Freqformat1, FrequencyFormat::Freqformat1, "14.074.00"},
    };
    for (const Case& c : cases) {
        c.item->trigger();
        int checked = 0;
        // Counts the checked items over the whole menu. A count of one means that choosing a
        // format takes the mark off the one before.
        for (const QAction* item : menu->actions())
            checked += item->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1) << "the items are one radio group";
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(window_->NewQSOPanel->Bands().Format(), c.format);
        window_->FrequencyChanged(14074000);
        EXPECT_EQ(window_->NewQSOPanel->Band.currentText(), c.band) << c.item->text().toStdString();
    }

    // The choice outlives the run.
    items.Freqformat3.trigger();
    // Each item is stored under its own key. The fallback value is the opposite of the expected
    // one in both lines, so a key that was never written fails the test.
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "Freqformat3_Checked", false).toBool());
    EXPECT_FALSE(window_->FormStorage1().ReadValue("TfmEditNewQso", "Freqformat1_Checked", true).toBool());
    // The old window goes before the new one is built, so that the new one can know the choice
    // only from the stored settings.
    window_.reset();
    window_ = std::make_unique<TfmEditNewQso>(Services());
    EXPECT_TRUE(window_->FreqFormats.Freqformat3.isChecked());
    EXPECT_FALSE(window_->FreqFormats.Freqformat1.isChecked());
    EXPECT_EQ(window_->NewQSOPanel->Bands().Format(), FrequencyFormat::Freqformat3);
}

TEST_F(MainWindowTest, TheChosenFreqFormatWritesBandNamesInTheLogMaintenance) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 2);
    // Stores the band by its name in metres, a form the job has to turn into a frequency.
    adm_->LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET QSOBand = '20M'").arg(log.LogFileName));
    Start();
    window_->MaintenanceJobs()->Register(jobTable_);

    // Chosen before the job runs, because the format decides how the band is written: 20M becomes
    // 14.000 here.
    window_->FreqFormats.Freqformat3.trigger();
    window_->Updatethedatainthecurrentlog1.trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join("\n").toStdString();
    LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(writer.Read(window_->LogModel().KeyAt(row))->QSOBand, "14.000");
}

TEST_F(MainWindowTest, GridMenuSelectsAllAndBringsHiddenColumnsBack) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 3);
    Start();
    LogGridView& grid = *window_->DBGrid1;
    const QList<QAction*> menu = grid.actions();
    QAction* selectAll = ItemCaptioned(menu, "Select all");
    QAction* columns = ItemCaptioned(menu, "Columns Customizing");
    ASSERT_NE(selectAll, nullptr);
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(selectAll->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));

    selectAll->trigger();
    EXPECT_EQ(grid.SelectedKeys().size(), 3);

    // A column hidden from the start, and the header hidden too.
    const int column = window_->LogModel().ColumnOf("QSLSentAdv");
    ASSERT_GE(column, 0);
    ASSERT_TRUE(grid.isColumnHidden(column));
    // Hidden by hand, so that the check below shows the command bringing the whole header back and
    // not only the list of columns.
    grid.horizontalHeader()->hide();
    columns->trigger();
    // The dialog is found as a child of the window after the command has returned, so it stays
    // open beside the grid and can be worked on directly.
    auto* dialog = window_->findChild<GridColumnsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Columns Customizing");
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < dialog->Columns().count(); ++i)
        if (dialog->Columns().item(i)->text() == "QSLSentAdv")
            item = dialog->Columns().item(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->checkState(), Qt::Unchecked);
    // A tick takes effect at once; the dialog does not have to be closed or accepted first.
    item->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid.isColumnHidden(column));

    // The column stays back with the stored layout of the next run.
    window_->StoreGridLayouts(true);
    // The layout has been stored by hand just before. The window that starts next has to take the
    // column from there, since it is hidden by default.
    window_.reset();
    Start();
    EXPECT_FALSE(window_->DBGrid1->isColumnHidden(column));
}

TEST_F(MainWindowTest, CommonSettingsForAllLogsIsKeptAndSwitchesTheGridLayoutAtOnce) {
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 2);
    Start();
    QAction& common = window_->CommonsettingsforallLOGs1;
    LogGridView& grid = *window_->DBGrid1;
    const int band = window_->LogModel().ColumnOf("QSOBand");
    // The shared layout is in force at first, and the steps below rest on this: each trigger
    // switches between the shared layout and that of the log.
    ASSERT_TRUE(common.isChecked());
    grid.setColumnHidden(band, true);
    window_->StoreGridLayouts(true); // the layout of all logs hides the band

    common.trigger(); // this log's own layout: none stored yet, the grid stays
    // Storing and loading both follow this mark, so the same store call writes the shared layout
    // while it is checked and the log's own layout while it is not.
    EXPECT_FALSE(common.isChecked());
    EXPECT_TRUE(grid.isColumnHidden(band));
    grid.setColumnHidden(band, false);
    window_->StoreGridLayouts(true); // this log's layout shows it

    common.trigger();
    EXPECT_TRUE(grid.isColumnHidden(band)) << "back to the layout of all logs";
    common.trigger();
    EXPECT_FALSE(grid.isColumnHidden(band)) << "back to this log's layout";

    // Ended while the log's own layout is in force, so the next start must restore both the choice
    // and the layout that belongs to it.
    window_.reset();
    Start();
    EXPECT_FALSE(window_->CommonsettingsforallLOGs1.isChecked()) << "the choice outlives the run";
    EXPECT_FALSE(window_->DBGrid1->isColumnHidden(band));
}

TEST_F(MainWindowTest, ItemsThatDoNothingYetAreNotOffered) {
    // Set up before the window, so that an address opened at any time in the test is recorded.
    UrlRecorder browser;
    OpenDatabases();
    AddQsos(AddLog("Alpha", "VORNIK"), 1);
    Start();
    // Still there by name, for the windows that will bring them.
    auto* logbook = window_->menuBar()->findChild<QMenu*>("OperationswithaLogbook1");
    EXPECT_TRUE(Captions(logbook->actions()).contains("Logs Configuration"));
    // Russian would offer the on-line help; an empty file of the user's, read
    // instead of the shipped one, leaves the captions in English.
    QFile russian(adm_->ProgramDir + "LanguageFile");
    ASSERT_TRUE(russian.open(QIODevice::WriteOnly));
    russian.close();
    adm_->Language = 1;
    window_->ApplyLanguage();

    for (QAction* item : {&window_->Createlogbackup1, &window_->VORNIKBackup31, &window_->Onlinehelp1,
                          &window_->QSLjpg1, &window_->Fldigi2}) {
        // An item counts as not offered when it is hidden or disabled; either is enough.
        EXPECT_FALSE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
    }
    // The interface modes work now.
    EXPECT_TRUE(window_->Standartscreensize.isVisible() && window_->Standartscreensize.isEnabled());
    // The import submenu offers the two imports that work.
    auto* importMenu = window_->menuBar()->findChild<QMenu*>("ImportinformationinaLogbookfrom1");
    ASSERT_NE(importMenu, nullptr);
    EXPECT_TRUE(importMenu->menuAction()->isVisible());
    // The list is compared whole, so an import added to this menu later has to be entered here
    // too.
    EXPECT_EQ(Captions(importMenu->actions()), QStringList({"Import from Adif", "Import from text file"}));
    for (QAction* item : {&window_->ImportFromAdif1, &window_->Importfromtextfile1})
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();

    // Clicked anyway, none of them opens an address or ends the program.
    for (QAction* item : {&window_->Createlogbackup1, &window_->VORNIKBackup31})
        item->trigger();
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(MainWindowTest, BackupItemsWorkWhenTheBackupProgramIsThere) {
    UrlRecorder browser;
    OpenDatabases();
    AddQsos(AddLog("Alpha", "DL1AAA"), 1);
    QFile helper(adm_->ProgramDir + "vornik-backup");
    // The file has no content, since its presence alone brings the backup items out. It is made
    // before the start, when this is decided.
    ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
    helper.close();
    Start();
    EXPECT_TRUE(window_->Createlogbackup1.isVisible());
    EXPECT_TRUE(window_->VORNIKBackup31.isVisible());
    window_->Createlogbackup1.trigger();
    EXPECT_FALSE(window_->isVisible());
    // One entry: the backup program follows the exit, and the program itself is not started again.
    EXPECT_EQ(startedAfterExit_, QStringList{"vornik-backup"});
    EXPECT_TRUE(browser.opened.isEmpty());
}

namespace {

// The contact row of a call in the log table: the named columns joined by '|'.
QString SavedRow(const SqlExecutor& logs, const QString& table, const QString& call, const QString& columns) {
    // The column list and the table name are placed in the text of the query, while the call is
    // bound as a value.
    QSqlQuery row = logs.Query(
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE CallSign = :c").arg(columns, table), {{"c", call}});
    // Gives a text of its own when the contact is not there, so a failed comparison shows at once
    // that nothing was saved.
    if (!row.next())
        return QStringLiteral("<no row>");
    QStringList values;
    for (int i = 0; i < row.record().count(); ++i)
        values << row.value(i).toString();
    return values.join('|');
}

} // namespace

TEST_F(MainWindowTest, EntryShortcutsWorkWhereverTheFocusIsInTheWindow) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    AddQsos(log, 5);
    Start();
    ActivateWindow(*window_);
    NewQsoPanel& panel = *window_->NewQSOPanel;

    // Alt+S after clicking a row of the log saves the entered contact.
    TypeContact(*window_, "ok1xyz", "Jan");
    // The column is found from a point five pixels in from the left edge, so it is one that can be
    // seen and clicked. The first columns of the log may be hidden.
    const QModelIndex second = window_->DBGrid1->model()->index(1, window_->DBGrid1->columnAt(5));
    QTest::mouseClick(window_->DBGrid1->viewport(), Qt::LeftButton, {},
                      window_->DBGrid1->visualRect(second).center());
    // The click must have moved the focus to the grid; otherwise the save key would be tested in
    // the call box once more.
    ASSERT_EQ(QApplication::focusWidget(), window_->DBGrid1);
    QTest::keyClick(window_->DBGrid1, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(window_->LogModel().rowCount(), 6);
    EXPECT_EQ(SavedRow(adm_->LogWorkQuery(), log.LogFileName, "OK1XYZ", "OMName"), "Jan");
    EXPECT_TRUE(panel.Calling.text().isEmpty());

    // Ctrl+E and Num Lock clear the entry from any control, line edits included.
    struct Case {
        const char* where;
        QWidget* focus;
        QKeyCombination key;
    };
    const Case cases[] = {
        {"name", &panel.Name, Qt::CTRL | Qt::Key_E},
        {"call", &panel.Calling, Qt::CTRL | Qt::Key_E},
        {"band", &panel.Band, Qt::CTRL | Qt::Key_E},
        {"note", &panel.MNotesForQSO, Qt::CTRL | Qt::Key_E},
        {"time", &panel.mTime, Qt::CTRL | Qt::Key_E},
        {"log grid", window_->DBGrid1, Qt::CTRL | Qt::Key_E},
        {"name", &panel.Name, QKeyCombination(Qt::Key_NumLock)},
        {"call", &panel.Calling, QKeyCombination(Qt::Key_NumLock)},
        {"note", &panel.MNotesForQSO, QKeyCombination(Qt::Key_NumLock)},
        {"log grid", window_->DBGrid1, QKeyCombination(Qt::Key_NumLock)},
    };
    // The contact is entered afresh for each case, since the case before has cleared it. Name and
    // key together make the label, because the same control appears with both keys.
    for (const Case& c : cases) {
        const std::string name = std::string(c.where) + " " + QKeySequence(c.key).toString().toStdString();
        TypeContact(*window_, "dl1abc", "Hans");
        c.focus->setFocus();
        // Keys go where the keyboard sends them: to the focused control (a
        // time field's inner line edit).
        QWidget* target = QApplication::focusWidget();
        // For a control made of several parts the focus may lie on an inner one, so a child of the
        // control is accepted too.
        ASSERT_TRUE(target == c.focus || c.focus->isAncestorOf(target)) << name;
        QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
        EXPECT_TRUE(panel.Calling.text().isEmpty()) << name;
        EXPECT_TRUE(panel.Name.text().isEmpty()) << name;
    }
    EXPECT_EQ(window_->LogModel().rowCount(), 6) << "clearing saved nothing";
}

TEST_F(MainWindowTest, ACallSavedAtOnceAfterTypingHasItsTerritory) {
    loadReference_ = true;
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "UA3AAA");
    Start();
    ActivateWindow(*window_);
    NewQsoPanel& panel = *window_->NewQSOPanel;
    TypeContact(*window_, "dl1abc", "Hans", false);
    // Makes sure that the case is the intended one: if the analysis had already run, the save
    // would prove nothing.
    ASSERT_TRUE(panel.Territory.text().isEmpty()) << "the analysis is still pending";
    QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);

    // The territory columns are filled although the timer never fired, so the save itself has to
    // finish the analysis of the call before it writes.
    EXPECT_EQ(SavedRow(adm_->LogWorkQuery(), log.LogFileName, "DL1ABC",
                       "DXCCPrefix, DXCC, Continent, CQZone, ITUZone, ValidDX"),
              "DL|230|EU|14|28|-1");
}

TEST_F(MainWindowTest, AListeningSaveKeepsTheStationTheHeardOneWorked) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    struct Case {
        std::optional<QString> stored; // "QSLinfoSWL" of the window's settings
        QString qslInfo;
    };
    // An empty option means that the setting was never stored, so the program's own text applies.
    // The call goes into the text with a space on each side, which is why the second case has two
    // spaces after the word via.
    const Case cases[] = {
        {std::nullopt, "You WKD with  QQ1QQ  . PSE QSL TU 73!."},
        {QString("via <CALL>"), "via  QQ1QQ "},
    };
    adm_->CreateLogTable(log.LogFileName, log.LogSet);
    for (const Case& c : cases) {
        window_.reset();
        // The rows of the case before are removed, so that the search for the call finds only the
        // contact saved in this round.
        adm_->LogWorkQuery().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(log.LogFileName));
        if (c.stored)
            FormStorage().SaveValue("TfmEditNewQso", "QSLinfoSWL", *c.stored);
        Start();
        ActivateWindow(*window_);
        NewQsoPanel& panel = *window_->NewQSOPanel;
        panel.cbSWLMode.setChecked(true);
        TypeContact(*window_, "dl1abc", "Hans");
        panel.eWorked.setText("qq1qq");
        QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);
        // The entered station is the one heard; the call in the other box, the one it worked, goes
        // into the QSL text in capitals.
        EXPECT_EQ(SavedRow(adm_->LogWorkQuery(), log.LogFileName, "DL1ABC", "QSLInfo"), c.qslInfo);
        EXPECT_EQ(panel.Calling.text(), "DL1ABC") << "listening mode keeps the panel";
    }
}

TEST_F(MainWindowTest, SavesTeachTheInternalReferenceBooksWhileTheirItemIsChecked) {
    OpenDatabases();
    AddLog("Alpha", "DL1AAA");
    Start();
    ActivateWindow(*window_);
    QMenu* offer = window_->menuBar()->findChild<QMenu*>("Offerfromthelist1");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->title(), "Offer from the list....");
    EXPECT_TRUE(offer->actions().contains(&window_->Internalreferencebooks2));
    EXPECT_EQ(window_->Internalreferencebooks2.text(), "Internal reference books");
    EXPECT_TRUE(window_->Internalreferencebooks2.isChecked()) << "checked at first";

    NewQsoPanel& panel = *window_->NewQSOPanel;
    const SqlExecutor& db = adm_->WorkConnection();
    // Reads the row of exactly this call as one text joined with bars. A call that is not in the
    // book gives an empty text, which the last part of the test relies on.
    const auto callbook = [&](const QString& call) {
        QSqlQuery row =
            db.Query("SELECT Call, Name, QTH, Manager, State, Grid, Note FROM Callbook WHERE Call = :c",
                     {{"c", call}});
        QStringList values;
        if (row.next())
            for (int i = 0; i < 7; ++i)
                values << row.value(i).toString();
        return values.join('|');
    };
    const auto list = [&](const char* sql) { return db.Scalar(QString::fromLatin1(sql)).toString(); };

    TypeContact(*window_, "qq1qq", "Ivan Petrovich");
    panel.QTH.setText("Moscow");
    panel.SQLVia.setText("UA3XYZ");
    panel.State.setText("MO");
    panel.mGrid.setText("KO85");
    panel.MNotesForQSO.setPlainText("tnx");
    QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(callbook("QQ1QQ"), QString("QQ1QQ|Ivan Petrovich|Moscow|UA3XYZ|MO|KO85|tnx"));
    // Only the first word of the name goes into the list of names, while the row in the book keeps
    // the whole of it.
    EXPECT_EQ(list("SELECT group_concat(OperatorName) FROM OperatorName"), "Ivan");
    EXPECT_EQ(list("SELECT group_concat(OperatorQTH) FROM OperatorCity"), "Moscow");

    // The same station worked portable: its row is found by the base call and
    // keeps what this contact leaves blank.
    TypeContact(*window_, "f/qq1qq/p", "");
    panel.QTH.setText("Nice");
    QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);
    // The row found by the base call now has the portable call. The new town replaces the old one,
    // and name, manager, state, locator and note stay because this contact left them blank.
    EXPECT_EQ(callbook("F/QQ1QQ/P"), QString("F/QQ1QQ/P|Ivan Petrovich|Nice|UA3XYZ|MO|KO85|tnx"));
    EXPECT_EQ(list("SELECT group_concat(OperatorQTH) FROM OperatorCity"), "Moscow,Nice");

    // Unchecked, the books learn nothing, and the choice is kept for the next start.
    window_->Internalreferencebooks2.trigger();
    TypeContact(*window_, "dl1abc", "Hans");
    panel.QTH.setText("Bonn");
    QTest::keyClick(&panel.Calling, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(panel.Calling.text().isEmpty()) << "the contact was saved";
    EXPECT_EQ(callbook("DL1ABC"), QString());
    // Still the one name from the first contact: neither the book nor the lists took anything from
    // this save.
    EXPECT_EQ(list("SELECT count(*) FROM OperatorName"), "1");
    window_.reset();
    Start();
    EXPECT_FALSE(window_->Internalreferencebooks2.isChecked());
}

namespace {

// The previous contacts of the log and the call books, as their windows will answer.
class FakePreviousContacts : public PreviousContactsDisplay {
public:
    // Notes the call, forgets the contact found before and then looks up the new one. A call
    // without an entry therefore leaves no current contact, even if the call before it had one.
    void FindPreviousQsos(const QString& call, bool) override {
        searched << call;
        current.reset();
        if (contacts.contains(call))
            current = contacts.value(call);
    }
    void ClosePreviousQsos() override { current.reset(); }
    std::optional<PreviousQso> CurrentPreviousQso() const override { return current; }
    void ShowWorkedStatus(bool active, const QString& call) override {
        // Only calls reported as worked are noted; a report that the state has ended leaves the
        // list alone.
        if (active)
            worked << call;
    }
    QMap<QString, PreviousQso> contacts;
    std::optional<PreviousQso> current;
    QStringList searched;
    QStringList worked;
};

class FakeCallbookSources : public CallbookSources {
public:
    void AskAll(const QString& call, TFindCallbook& answer) override {
        if (!book.contains(call))
            return;
        const TFindCallbook& row = book.value(call);
        // Name and town are filled only where the answer is still blank, so what an earlier
        // contact has given stays. The note is different: a note in the book replaces the one in
        // the answer.
        if (answer.Name.trimmed().isEmpty())
            answer.Name = row.Name;
        if (answer.QTH.trimmed().isEmpty())
            answer.QTH = row.QTH;
        if (!row.Note.isEmpty())
            answer.Note = row.Note;
    }
    QMap<QString, TFindCallbook> book;
};

} // namespace

TEST_F(MainWindowTest, TheEnteredCallIsAnalysedIntoTheInfoPanelAndTheEntryFields) {
    loadReference_ = true;
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA", 0, 0, "JN58td");
    AddQsos(log, 3);
    // Gives the manager table a route for this call, so that the QSL field can be filled from
    // there.
    adm_->WorkConnection().Exec("INSERT INTO Amgr (Call, Manager) VALUES ('K1ABC', 'W1MGR')");
    Start();
    ActivateWindow(*window_);
    NewQsoPanel& panel = *window_->NewQSOPanel;
    FakePreviousContacts previous;
    PreviousQso earlier;
    earlier.CallSign = "K1ABC";
    earlier.OMName = "Bob";
    earlier.OMQTH = "Newington";
    earlier.Grid = "FN31pr";
    previous.contacts["K1ABC"] = earlier;
    FakeCallbookSources callbooks;
    callbooks.book["G4XYZ"] = TFindCallbook{"", "Ann", "York", "", "", "", "", "QSL direct only"};
    // The book has only a note for this station. Its name and town must come from the earlier
    // contact.
    callbooks.book["K1ABC"].Note = "from the book";
    panel.SetPreviousContactsDisplay(&previous);
    panel.SetCallbookSources(&callbooks);
    const auto type = [&](const QString& call) {
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        // Waits until the timer has fired by itself, so the analysis runs the way it does for an
        // operator who stops typing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.FindPrefixTimer.isActive(); }, kEventWaitMs));
    };

    // A station in the log: the earlier contact fills the fields, its locator
    // places the DX, the manager table gives the QSL route.
    type("k1abc");
    EXPECT_TRUE(panel.Territory.text().startsWith("USA")) << panel.Territory.text().toStdString();
    EXPECT_EQ(panel.mCQ.text(), "05");
    EXPECT_EQ(panel.Name.text(), "Bob");
    EXPECT_EQ(panel.QTH.text(), "Newington");
    EXPECT_EQ(panel.mGrid.text(), "FN31pr");
    // The centre of FN31pr: F gives 80 west, 3 adds 6 degrees and p with its half step about 1.29,
    // which makes 72.71 west. N gives 40, 1 adds 1, and r with its half step about 0.73, which
    // makes 41.73 north.
    EXPECT_EQ(panel.Latitude.text(), "41.73`N");
    EXPECT_EQ(panel.Longitude.text(), "72.71`W");
    EXPECT_EQ(panel.Distance.text(), "6 335.78km"); // Munich to Newington, 6336 km
    // The second figure is the opposite direction, 298 less 180. The value kept in the data module
    // is 297, so the two are not interchangeable.
    EXPECT_EQ(panel.azimuth.text(), "298/118");
    EXPECT_EQ(adm_->DxAzimuth, 297);
    EXPECT_EQ(panel.SQLVia.text(), "W1MGR");
    EXPECT_EQ(panel.MNotesForQSO.toPlainText(), "from the book");
    EXPECT_EQ(panel.Calling.palette().color(QPalette::Base), QColor(0xCC, 0xF0, 0xCA)) << "worked before";
    EXPECT_EQ(previous.worked, QStringList{"K1ABC"});

    // The same call again refreshes the fields but not the territory.
    panel.Territory.setText("kept");
    panel.FindPrefixTimerTimer();
    // The test's own text survives, which shows that the territory was not looked up again; the
    // search of earlier contacts did run a second time.
    EXPECT_EQ(panel.Territory.text(), "kept");
    EXPECT_EQ(previous.searched, (QStringList{"K1ABC", "K1ABC"}));

    // A station not in the log: the call book fills the blank fields and its
    // note; a note the operator then types for the call stays when the call
    // is analysed again.
    panel.EmptyQSOExecute();
    EXPECT_TRUE(panel.Distance.text().isEmpty());
    type("g4xyz");
    EXPECT_EQ(panel.Territory.text(), "England");
    EXPECT_EQ(panel.Name.text(), "Ann");
    EXPECT_EQ(panel.QTH.text(), "York");
    EXPECT_TRUE(panel.SQLVia.text().isEmpty());
    EXPECT_EQ(panel.MNotesForQSO.toPlainText(), "QSL direct only");
    panel.MNotesForQSO.setPlainText("sked on 40m");
    panel.FindPrefixTimerTimer();
    // The first analysis put the book's note here and the operator then changed it. A second
    // analysis of the same call must not bring the old one back.
    EXPECT_EQ(panel.MNotesForQSO.toPlainText(), "sked on 40m");
    EXPECT_EQ(panel.Calling.palette().color(QPalette::Base), QColor(Qt::white));

    // A cleared entry is analysed again in full.
    panel.EmptyQSOExecute();
    type("k1abc");
    EXPECT_TRUE(panel.Territory.text().startsWith("USA"));

    // Values an outside program left are dropped when the analysis stops at
    // once; a quote or wildcard in the call finds no manager and breaks nothing.
    panel.Analysis().FPendingValues = QStringList{"NAME=Ivan", "SAVE=Y"};
    panel.EmptyQSOExecute();
    type("d");
    // One letter is too short to be analysed, and the values left waiting must go with it. Kept,
    // they would be put into the next contact, together with the request to save it.
    EXPECT_TRUE(panel.Analysis().FPendingValues.isEmpty());
    EXPECT_TRUE(panel.Name.text().isEmpty());
    panel.EmptyQSOExecute();
    type("k1a%'");
    EXPECT_TRUE(panel.SQLVia.text().isEmpty());
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    EXPECT_EQ(window_->LogModel().rowCount(), 3) << "nothing was saved";
    window_.reset(); // before the stand-ins it asks go
}

TEST_F(MainWindowTest, TheLogRowShowsItsCallInTheInfoPanelWhileNoCallIsEntered) {
    loadReference_ = true;
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA", 0, 0, "JN58td");
    adm_->CreateLogTable(log.LogFileName, log.LogSet);
    {
        // The writer's query ends before the start opens the databases again.
        LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
        for (const char* call : {"DL1ABC", "K1ABC"}) {
            QsoRecord qso;
            qso.CallSign = call;
            // The writer stores what it is given, so the prefix is set here by cutting the call to
            // two characters: DL and K1.
            qso.MainPrefix = QString(call).left(2);
            qso.CQZone = "77"; // the row's zones win over the territory's
            qso.QSODate = QDate(2024, 1, 1);
            qso.QSOTime = "12:00";
            writer.Insert(qso);
        }
    }
    Start();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    FakePreviousContacts previous;
    panel.SetPreviousContactsDisplay(&previous);
    window_->DBGrid1->GoLast();
    // Moving to a row does not fill the panel at once, so the test waits until the territory
    // appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, kEventWaitMs));
    EXPECT_TRUE(panel.Territory.text().startsWith("USA")) << panel.Territory.text().toStdString();
    // The zone is deliberately not the real one of either station, so it can only come from the
    // row.
    EXPECT_EQ(panel.mCQ.text(), "77");
    EXPECT_FALSE(panel.azimuth.text().isEmpty());
    EXPECT_EQ(previous.searched.last(), "K1ABC");
    EXPECT_TRUE(panel.Calling.text().isEmpty());

    // An entered call owns the panel; once it is cleared the panel stays
    // empty, and clearing the empty entry shows the row again.
    panel.Calling.setText("DL1ABC");
    panel.FindPrefixTimerTimer();
    EXPECT_EQ(panel.Territory.text(), "Fed. Rep. of Germany");
    panel.EmptyQSOExecute();
    // A row is shown through this timer. Waiting until it has stopped makes sure that the empty
    // panel below is the final state and not one that is about to be filled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->FinMapTimer.isActive(); }, kEventWaitMs));
    EXPECT_TRUE(panel.Territory.text().isEmpty());
    panel.EmptyQSOExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Territory.text().startsWith("USA"); }, kEventWaitMs));

    // The user lists are menu toggles kept in the settings; checking one loads it.
    QAction& friends = window_->Showtheinformationfromfriendsfile1;
    ASSERT_TRUE(friends.isChecked());
    // The first trigger takes the mark off and the second puts it back. Only the second loads the
    // list, as job 27, and the jobs are cleared between the two so that this one stands alone.
    friends.trigger();
    EXPECT_FALSE(window_->FormStorage1()
                     .ReadValue("TfmEditNewQso", "Showtheinformationfromfriendsfile1_Checked", true)
                     .toBool());
    jobs_.clear();
    friends.trigger();
    EXPECT_EQ(jobs_, QList<int>{27});

    // "Auto Grid" is kept for the next start.
    EXPECT_FALSE(panel.AutoGrid.isChecked()) << "unchecked at first";
    panel.AutoGrid.setChecked(true);
    window_.reset();
    Start();
    EXPECT_TRUE(window_->NewQSOPanel->AutoGrid.isChecked());
}

#include "MainWindowTest.moc"

TEST_F(MainWindowTest, RangeOnTheWorldMapDrawsOneStationPerPrefixAndALabelClickFillsTheCall) {
    OpenDatabases();
    const LogConfig log = AddLog("Alpha", "DL1AAA");
    adm_->CreateLogTable(log.LogFileName, log.LogSet);
    {
        LogTableWriter writer(adm_->LogWorkQuery(), log.LogFileName);
        // Chosen so that each rule has a row: two stations share the prefix DL, and the later one,
        // DL3NEW, must win; UA3XYZ lies outside January 2024 and must not appear.
        const struct {
            const char* Call;
            QDate Date;
            const char* Grid;
            const char* Prefix;
        } contacts[] = {{"DL2OLD", QDate(2024, 1, 5), "JO62QM", "DL"},
                        {"DL3NEW", QDate(2024, 1, 9), "JO62QM", "DL"},
                        {"K1ABC", QDate(2024, 1, 7), "FN42LK", "K"},
                        {"UA3XYZ", QDate(2023, 6, 1), "KO85TS", "UA"}};
        for (const auto& c : contacts) {
            QsoRecord qso;
            qso.CallSign = c.Call;
            qso.QSODate = c.Date;
            qso.QSOTime = QStringLiteral("12:00");
            qso.Grid = c.Grid;
            qso.MainPrefix = c.Prefix;
            writer.Insert(qso);
        }
    }
    Start();
    // No program that runs only on Windows is offered.
    for (const char* windowsOnly :
         {"MixW2", "MixW3", "MMSSTV", "MMTTY", "Digital Master", "JT65-HF", "Band Master", "Ham Cap"}) {
        QAction* item = MenuItem(*window_->menuBar(), windowsOnly);
        // An item that does not exist is as good as a hidden one.
        EXPECT_TRUE(!item || !item->isVisible()) << windowsOnly;
    }

    bool boxShown = false;
    dialogs_.modal = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TRangeForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        // Asks whether the box would be visible once the form is, since the script runs without
        // the form on the screen.
        boxShown = form->SendtoDxAtlas->isVisibleTo(form);
        form->rbDate->click();
        TRangeForm::SetDate(*form->deFrom, QDate(2024, 1, 1));
        TRangeForm::SetDate(*form->deTo, QDate(2024, 1, 31));
        form->SendtoDxAtlas->click();
        // The two targets exclude each other: choosing the map takes the mark off the file.
        EXPECT_FALSE(form->SendtoAdinffile->isChecked());
        return int(QDialog::Accepted);
    };
    QAction* item = MenuItem(*window_->menuBar(), "ADIF, on eQSLcc or DXAtlas");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(boxShown);

    WorldMapWidget& globe = *window_->Arranger().Map().Globe;
    const auto* layer = dynamic_cast<const LabelledPointsLayer*>(globe.Layer());
    ASSERT_NE(layer, nullptr);
    QStringList labels;
    for (const MapLabelPoint& point : layer->Points())
        labels << point.Label;
    // The order counts as well, because the click below uses the first point and expects the call
    // of DL3NEW.
    EXPECT_EQ(labels, QStringList({"DL3NEW", "K1ABC"}));

    ASSERT_TRUE(globe.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(globe.window(), kEventWaitMs));
    // Draws the globe now, so that the points have their places on the screen before one of them
    // is clicked.
    globe.repaint();
    const std::optional<QPointF> at = globe.Projection().Project(layer->Points().front().Position);
    // The projection can come back without a place for a point, so this is checked before the
    // value is used.
    ASSERT_TRUE(at);
    // The click lands ten pixels to the right of the point, on the text of its label and not on
    // the spot itself.
    QTest::mouseClick(&globe, Qt::LeftButton, {}, (*at + QPointF(10, 0)).toPoint());
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "DL3NEW");
}
