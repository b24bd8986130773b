/*
 * Builds the program's start-up as a list of named steps and runs it after the window has been
 * created. Build merges the steps of the modules with the window's own, each filed under a
 * StartupPlace, and adds a clean-up; nothing is executed until Run. The steps pass data on through
 * the data module, the window state and the controls, so their order matters: the log can be
 * opened only after the databases. A step fails by throwing, and Run turns the failure into an
 * error box or, for the databases, into a window marked as having no log.
 */
#include "app/DeferredStartup.h"

#include "app/AppLogging.h"
#include "app/AwardCommands.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "app/TFmSplash.h"
#include "core/BandTable.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressJob.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "platform/CurrentExceptionText.h"
#include "platform/ProxyEnvironment.h"
#include "reference/ReferenceLists.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextStream>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

// Looked up when a step runs, not when it is registered. A missing module becomes an exception
// with a readable text instead of a null access.
TAdm& RequireAdm() {
    TAdm* adm = Adm();
    if (!adm)
        throw DatabaseError(QStringLiteral("The data module is missing"));
    return *adm;
}

} // namespace

DeferredStartup::DeferredStartup(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                                 MainWindowState& windowState, MainMenuItems& menuItems,
                                 MainWindowActions& windowActions)
    : window_(window), host_(host), controls_(controls), windowState_(windowState), menuItems_(menuItems),
      windowActions_(windowActions) {
    // The modules' steps are taken here, once, so they must be registered before this object is
    // created.
    Build();
}

// The text is dropped when there is no splash window.
void DeferredStartup::SetSplashLine(const QString& text) const {
    if (TFmSplash* splash = FmSplash())
        splash->InfoLabel.setText(text);
}

void DeferredStartup::Build() {
    // The modules' steps, with the window's own added at their places.
    StepRegistry steps = host_.ModuleSteps();
    // The store is captured as a pointer: the steps outlive this function, the window outlives the steps.
    FormStorage* store = &host_.FormStorage1();

    steps.Add(StartupPlace::AutoUpdateFiles, [this] { host_.RunJob(ProgressJob::AutoUpdateFiles); });
    steps.Add(StartupPlace::Proxy, [store] {
        // The desktop's proxy fills the settings only while the operator has set none.
        if (!store->ReadValue(kWindow, QStringLiteral("ProxyServerEd"), QString())
                 .toString()
                 .trimmed()
                 .isEmpty())
            return;
        const ProxyEnvironment proxy = ProxyEnvironment::Read();
        // Only the server field decides: a port stored beside a blank server is overwritten as
        // well.
        store->SaveValue(kWindow, QStringLiteral("ProxyServerEd"), proxy.Host);
        store->SaveValue(kWindow, QStringLiteral("ProxyPortEd"), proxy.Port);
    });
    steps.Add(StartupPlace::SplashLine, [this] { SetSplashLine(QString()); });
    steps.Add(StartupPlace::DisableWindow, [this] {
        // The timer must not fire into a start-up already under way. The window then takes no
        // input until a later step or the clean-up enables it.
        controls_.StartTimer.stop();
        window_.setEnabled(false);
    });
    steps.Add(StartupPlace::SplashLineAgain, [this] { SetSplashLine(QString()); });
    // After the cluster lists a module adds at this place.
    steps.Add(StartupPlace::ClusterLists, [this] {
        controls_.NewQSOPanel->cbQSLSent.setCurrentIndex(3); // "Wasn't sent"
    });
    // Comes before the last band is set, since refilling the list clears the field for a moment.
    steps.Add(StartupPlace::BandList, [this] { FillBandList(controls_.NewQSOPanel->Band); });
    // Without a stored band the start begins with "14", passed through the same conversion.
    steps.Add(StartupPlace::LastBand, [this] {
        const QString band = controls_.NewQSOPanel->Exchange().Vovov().ReadString(
            QStringLiteral("QSO"), QStringLiteral("Band"), QStringLiteral("14"));
        controls_.NewQSOPanel->Band.setCurrentText(FrequencyToDigiBand(band));
    });
    steps.Add(StartupPlace::AwardLabelColor, [this, store] {
        windowState_.AwardLabelColor =
            ColorFromColorRef(store->ReadValue(kWindow, QStringLiteral("DiplomFonColor"), 0).toInt());
        AwardCommands::PaintAwardLabel(controls_.NewQSOPanel->DiplomLabel, windowState_.AwardLabelColor);
    });
    steps.Add(StartupPlace::AdifAtExit, [this, store] {
        // The item's present state serves as the default, so a setting that was never stored
        // changes nothing.
        menuItems_.AutosavelogtoADIF1.setChecked(store
                                                     ->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"),
                                                                 menuItems_.AutosavelogtoADIF1.isChecked())
                                                     .toBool());
    });
    steps.Add(StartupPlace::Language, [this, store] {
        RequireAdm().Language = store->ReadValue(kWindow, QStringLiteral("Uselanguage"), 0).toInt();
        windowActions_.ApplyLanguage();
    });
    steps.Add(StartupPlace::InterfaceMode,
              [this] { windowState_.FSavedStandardInterface = menuItems_.Standartscreensize.isChecked(); });
    steps.Add(StartupPlace::OpenDatabases, [] {
        TAdm& adm = RequireAdm();
        // StartOpenDatabases reports failure through this text. It is cleared first so that an old
        // message is not taken for a new failure, and thrown afterwards so that the step fails and
        // Run can recognise it by name.
        adm.LastDatabaseError.clear();
        adm.StartOpenDatabases();
        if (!adm.LastDatabaseError.isEmpty())
            throw DatabaseError(adm.LastDatabaseError);
    });
    steps.Add(StartupPlace::LogSelection, [this] { LoadLogSelection(); });
    steps.Add(StartupPlace::EnableWindow, [this] {
        window_.setEnabled(true);
        windowActions_.StoreGridLayouts(false);
    });
    steps.Add(StartupPlace::CountryTable, [this] { LoadReferenceList(ProgressJob::LoadCountryTable); });
    steps.Add(StartupPlace::UniqueCallTable, [this] { LoadReferenceList(ProgressJob::LoadUniqueCalls); });
    steps.Add(StartupPlace::ProvinceTable, [this] { LoadReferenceList(ProgressJob::LoadProvinceTable); });
    // The result is ignored for the user lists: unlike the three tables above, they are not read
    // directly when the job did not run.
    steps.Add(StartupPlace::FriendList, [this] { host_.RunJob(ProgressJob::LoadFriends); });
    steps.Add(StartupPlace::PzkUserList, [this] { host_.RunJob(ProgressJob::LoadPzkUsers); });
    steps.Add(StartupPlace::LotwUserList, [this] { host_.RunJob(ProgressJob::LoadLotwUsers); });
    steps.Add(StartupPlace::QslColors, [this] { windowActions_.ReadQslColors(); });
    steps.Add(StartupPlace::EqslUserList, [this] {
        try {
            host_.RunJob(ProgressJob::LoadEqslUsers);
        } catch (...) {
            // The list is loaded again at the next start; the log still opens.
            qCWarning(lcApp, "Loading the eQSL user list failed: %s", qUtf8Printable(CurrentExceptionText()));
        }
    });
    steps.Add(StartupPlace::CurrentLog, [this] { windowActions_.OpenCurrentLog(); });
    steps.Add(StartupPlace::Clock, [this] {
        controls_.Timer1.start();
        // Called once by hand so that the display is right at once and not only after the first
        // tick.
        windowActions_.Timer1Timer();
    });
    // The checks themselves follow at InternetUpdateCheck, each guarded on its own.
    steps.Add(StartupPlace::InternetUpdateChecks,
              [this] { SetSplashLine(QStringLiteral("Find in the Internet")); });
    steps.Add(StartupPlace::KeyboardPrefixes, [this] {
        LoadPrefixFile(QStringLiteral("KeyboardPrefixList.dat"),
                       {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"),
                        QStringLiteral("UR"), QStringLiteral("EW")},
                       windowState_.FKeyboardPrefixes);
    });
    steps.Add(StartupPlace::RbnTerritories, [this] {
        LoadPrefixFile(
            QStringLiteral("RBNClasterTerritoryList.dat"),
            {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"), QStringLiteral("UR")},
            windowState_.FRbnTerritories);
    });
    steps.Add(StartupPlace::CloseSplash, [] {
        if (TFmSplash* splash = FmSplash())
            splash->close();
    });
    steps.Add(StartupPlace::DeveloperItems,
              [this] { menuItems_.Fldigi2.setVisible(RequireAdm().DeveloperMode); });
    // Follows the last Add, because the registry is a local that ends with this function.
    steps_.AddFlow(steps, StepFlow::Startup);

    // A start-up that stopped early still leaves a usable window.
    steps_.SetFinally([this] {
        controls_.StartTimer.stop();
        // Repeats what the steps do in a complete start-up, which changes nothing then; after a
        // failure it is what gives the window back.
        window_.setEnabled(true);
        if (TFmSplash* splash = FmSplash())
            splash->close();
    });
}

// The failure has already been shown when the outcome is returned, so a caller need not report it
// again.
StepSequence::Outcome DeferredStartup::Run() {
    const StepSequence::Outcome outcome = steps_.Run();
    if (outcome.Completed)
        return outcome;
    // The data module has shown why the databases did not open.
    if (outcome.FailedStep == QString::fromUtf8(StartupPlace::OpenDatabases.Name))
        ShowNoLogOpen(outcome.Error);
    else
        host_.Dialogs().ShowError(outcome.Error);
    return outcome;
}

void DeferredStartup::ShowNoLogOpen(const QString& reason) {
    const QString text = QStringLiteral("No log is open: the databases could not be opened");
    // The notice is added to the existing title, and the cause is kept in the tooltip of the
    // status bar label.
    window_.setWindowTitle(window_.windowTitle() + QStringLiteral(" - ") + text);
    auto* notice = new QLabel(text, &window_);
    notice->setObjectName(QString::fromLatin1(NoLogNoticeName));
    notice->setToolTip(reason);
    notice->setStyleSheet(QStringLiteral("QLabel { color: white; background: #b00020; padding: 2px 6px; }"));
    // The stretch of 1 lets the label take the free width of the status bar.
    window_.statusBar()->addWidget(notice, 1);
    // Nothing can be saved or opened: the entry and the log chooser take no input.
    controls_.NewQSOPanel->setEnabled(false);
    // Disabled singly, since the clean-up enables the window as a whole.
    controls_.LogName->setEnabled(false);
    // The step that starts the clock comes after the databases and was not reached, so the clock
    // is started here.
    controls_.Timer1.start();
    windowActions_.Timer1Timer();
}

void DeferredStartup::FillBandList(QComboBox& band) {
    // Saved because clear() also empties the edit field.
    const QString shown = band.currentText();
    // Keeps the refill from reaching the slots that react to a change of band.
    const QSignalBlocker blocker(band);
    band.clear();
    for (const TBandRecord& row : ProgramBandTable().Rows())
        if (row.Statistic == 1)
            band.addItem(row.MhzText);
    band.setMaxVisibleItems(22);
    // The first item added to an empty box becomes the current one. It is deselected before the
    // old text is put back, which may be a text that has no entry in the list.
    band.setCurrentIndex(-1);
    band.setEditText(shown);
}

void DeferredStartup::LoadLogSelection() {
    // A failure here ends in a warning and does not leave the function, so the start-up goes on to
    // the next step.
    try {
        // The stored name is set before the selector is filled, and Select takes the name as it
        // stands afterwards.
        windowActions_.SetLogNameValue(host_.MainIni().ReadString(
            QStringLiteral("EditNewQso"), QStringLiteral("LogName"), QStringLiteral("0")));
        windowActions_.FillLogSelector();
        host_.CurrentLog().Select(windowActions_.LogNameValue());
    } catch (...) {
        qCWarning(lcApp, "Selecting the log at start failed: %s", qUtf8Printable(CurrentExceptionText()));
        host_.Dialogs().ShowWarning(QStringLiteral("Not installing Data base."));
    }
}

void DeferredStartup::LoadReferenceList(int job) {
    // The progress window runs the job when its routine is bound; the lists
    // are read directly otherwise, since the territory look-up needs them.
    if (host_.RunJob(job) >= 0)
        return;
    QString error;
    // Stays true for a job that is none of the three, which then passes without an error.
    bool ok = true;
    if (job == ProgressJob::LoadCountryTable)
        ok = LoadCountryTable(&error);
    else if (job == ProgressJob::LoadUniqueCalls)
        ok = LoadUniqueCallsTable(&error);
    else if (job == ProgressJob::LoadProvinceTable)
        ok = LoadProvinceTable(&error);
    // Turns the reader's error text into an exception, so the start-up stops at this step.
    if (!ok)
        throw DatabaseError(error);
}

void DeferredStartup::LoadPrefixFile(const QString& fileName, const QStringList& defaults,
                                     QStringList& target) const {
    // Joined without a separator, so ProgramDir has to end with one.
    const QString path = RequireAdm().ProgramDir + fileName;
    QFile file(path);
    // An existing file replaces the defaults completely; an empty one gives an empty list.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw DatabaseError(file.errorString());
        QTextStream in(&file);
        // Cleared only after the file has opened, so a failed open leaves the old list in place.
        target.clear();
        while (!in.atEnd())
            target << in.readLine();
        return;
    }
    // Set before the attempt to write, so the list does not depend on whether the folder accepts a
    // file.
    target = defaults;
    // A file that cannot be written leaves the defaults in memory.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        // A file written here is what the next start reads in place of the defaults, one prefix on
        // each line.
        QTextStream out(&file);
        for (const QString& line : defaults)
            out << line << "\r\n";
    }
}
