#include "app/DeferredStartup.h"

#include "app/AppLogging.h"
#include "app/AwardCommands.h"
#include "app/NewQsoPanel.h"
#include "app/TFmSplash.h"
#include "app/TfmEditNewQso.h"
#include "core/BandTable.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressJob.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "platform/CurrentExceptionText.h"
#include "platform/ProxyEnvironment.h"
#include "reference/ReferenceLists.h"
#include "widgets/ColorRef.h"
#include "widgets/OperatorDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTextStream>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

TAdm& RequireAdm() {
    TAdm* adm = Adm();
    if (!adm)
        throw DatabaseError(QStringLiteral("The data module is missing"));
    return *adm;
}

} // namespace

DeferredStartup::DeferredStartup(TfmEditNewQso& window) : window_(window) {
    Build();
}

void DeferredStartup::SetSplashLine(const QString& text) const {
    if (TFmSplash* splash = FmSplash())
        splash->InfoLabel.setText(text);
}

void DeferredStartup::Build() {
    // The modules' steps, with the window's own added at their places.
    StepRegistry steps = window_.ModuleSteps();
    // Captured as pointers: the steps outlive this function, the window outlives the steps.
    TfmEditNewQso* w = &window_;
    FormStorage* store = &window_.FormStorage1();

    steps.Add(StartupPlace::AutoUpdateFiles, [w] { w->RunJob(ProgressJob::AutoUpdateFiles); });
    steps.Add(StartupPlace::Proxy, [store] {
        // The desktop's proxy fills the settings only while the operator has set none.
        if (!store->ReadValue(kWindow, QStringLiteral("ProxyServerEd"), QString())
                 .toString()
                 .trimmed()
                 .isEmpty())
            return;
        const ProxyEnvironment proxy = ProxyEnvironment::Read();
        store->SaveValue(kWindow, QStringLiteral("ProxyServerEd"), proxy.Host);
        store->SaveValue(kWindow, QStringLiteral("ProxyPortEd"), proxy.Port);
    });
    steps.Add(StartupPlace::SplashLine, [this] { SetSplashLine(QString()); });
    steps.Add(StartupPlace::DisableWindow, [w] {
        w->StartTimer.stop();
        w->setEnabled(false);
    });
    steps.Add(StartupPlace::SplashLineAgain, [this] { SetSplashLine(QString()); });
    // After the cluster lists a module adds at this place.
    steps.Add(StartupPlace::ClusterLists, [w] {
        w->NewQSOPanel->cbQSLSent.setCurrentIndex(3); // "Wasn't sent"
    });
    steps.Add(StartupPlace::BandList, [w] { FillBandList(w->NewQSOPanel->Band); });
    steps.Add(StartupPlace::LastBand, [w] {
        const QString band = w->NewQSOPanel->Exchange().Vovov().ReadString(
            QStringLiteral("QSO"), QStringLiteral("Band"), QStringLiteral("14"));
        w->NewQSOPanel->Band.setCurrentText(FrequencyToDigiBand(band));
    });
    steps.Add(StartupPlace::AwardLabelColor, [w, store] {
        w->AwardLabelColor =
            ColorFromColorRef(store->ReadValue(kWindow, QStringLiteral("DiplomFonColor"), 0).toInt());
        AwardCommands::PaintAwardLabel(w->NewQSOPanel->DiplomLabel, w->AwardLabelColor);
    });
    steps.Add(StartupPlace::AdifAtExit, [w, store] {
        w->AutosavelogtoADIF1.setChecked(
            store->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"), w->AutosavelogtoADIF1.isChecked())
                .toBool());
    });
    steps.Add(StartupPlace::Language, [w, store] {
        RequireAdm().Language = store->ReadValue(kWindow, QStringLiteral("Uselanguage"), 0).toInt();
        w->ApplyLanguage();
    });
    steps.Add(StartupPlace::InterfaceMode,
              [w] { w->FSavedStandardInterface = w->Standartscreensize.isChecked(); });
    steps.Add(StartupPlace::OpenDatabases, [] {
        TAdm& adm = RequireAdm();
        adm.LastDatabaseError.clear();
        adm.StartOpenDatabases();
        if (!adm.LastDatabaseError.isEmpty())
            throw DatabaseError(adm.LastDatabaseError);
    });
    steps.Add(StartupPlace::LogSelection, [this] { LoadLogSelection(); });
    steps.Add(StartupPlace::EnableWindow, [w] {
        w->setEnabled(true);
        w->StoreGridLayouts(false);
    });
    steps.Add(StartupPlace::CountryTable, [this] { LoadReferenceList(ProgressJob::LoadCountryTable); });
    steps.Add(StartupPlace::UniqueCallTable, [this] { LoadReferenceList(ProgressJob::LoadUniqueCalls); });
    steps.Add(StartupPlace::ProvinceTable, [this] { LoadReferenceList(ProgressJob::LoadProvinceTable); });
    steps.Add(StartupPlace::FriendList, [w] { w->RunJob(ProgressJob::LoadFriends); });
    steps.Add(StartupPlace::PzkUserList, [w] { w->RunJob(ProgressJob::LoadPzkUsers); });
    steps.Add(StartupPlace::LotwUserList, [w] { w->RunJob(ProgressJob::LoadLotwUsers); });
    steps.Add(StartupPlace::QslColors, [w] { w->ReadQslColors(); });
    steps.Add(StartupPlace::EqslUserList, [w] {
        try {
            w->RunJob(ProgressJob::LoadEqslUsers);
        } catch (...) {
            // The list is loaded again at the next start; the log still opens.
            qCWarning(lcApp, "Loading the eQSL user list failed: %s", qUtf8Printable(CurrentExceptionText()));
        }
    });
    steps.Add(StartupPlace::CurrentLog, [w] { w->OpenCurrentLog(); });
    steps.Add(StartupPlace::Clock, [w] {
        w->Timer1.start();
        w->Timer1Timer();
    });
    // The checks themselves follow at InternetUpdateCheck, each guarded on its own.
    steps.Add(StartupPlace::InternetUpdateChecks,
              [this] { SetSplashLine(QStringLiteral("Find in the Internet")); });
    steps.Add(StartupPlace::KeyboardPrefixes, [this, w] {
        LoadPrefixFile(QStringLiteral("KeyboardPrefixList.dat"),
                       {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"),
                        QStringLiteral("UR"), QStringLiteral("EW")},
                       w->FKeyboardPrefixes);
    });
    steps.Add(StartupPlace::RbnTerritories, [this, w] {
        LoadPrefixFile(
            QStringLiteral("RBNClasterTerritoryList.dat"),
            {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"), QStringLiteral("UR")},
            w->FRbnTerritories);
    });
    steps.Add(StartupPlace::CloseSplash, [] {
        if (TFmSplash* splash = FmSplash())
            splash->close();
    });
    steps.Add(StartupPlace::DeveloperItems, [w] { w->Fldigi2.setVisible(RequireAdm().DeveloperMode); });
    steps_.AddFlow(steps, StepFlow::Startup);

    // A start-up that stopped early still leaves a usable window.
    steps_.SetFinally([w] {
        w->StartTimer.stop();
        w->setEnabled(true);
        if (TFmSplash* splash = FmSplash())
            splash->close();
    });
}

StepSequence::Outcome DeferredStartup::Run() {
    const StepSequence::Outcome outcome = steps_.Run();
    if (outcome.Completed)
        return outcome;
    // The data module has shown why the databases did not open.
    if (outcome.FailedStep == QString::fromUtf8(StartupPlace::OpenDatabases.Name))
        ShowNoLogOpen(outcome.Error);
    else
        window_.Dialogs().ShowError(outcome.Error);
    return outcome;
}

void DeferredStartup::ShowNoLogOpen(const QString& reason) {
    const QString text = QStringLiteral("No log is open: the databases could not be opened");
    window_.setWindowTitle(window_.windowTitle() + QStringLiteral(" - ") + text);
    auto* notice = new QLabel(text, &window_);
    notice->setObjectName(QString::fromLatin1(NoLogNoticeName));
    notice->setToolTip(reason);
    notice->setStyleSheet(QStringLiteral("QLabel { color: white; background: #b00020; padding: 2px 6px; }"));
    window_.statusBar()->addWidget(notice, 1);
    // Nothing can be saved or opened: the entry and the log chooser take no input.
    window_.NewQSOPanel->setEnabled(false);
    window_.LogName->setEnabled(false);
    window_.Timer1.start();
    window_.Timer1Timer();
}

void DeferredStartup::FillBandList(QComboBox& band) {
    const QString shown = band.currentText();
    const QSignalBlocker blocker(band);
    band.clear();
    for (const TBandRecord& row : ProgramBandTable().Rows())
        if (row.Statistic == 1)
            band.addItem(row.MhzText);
    band.setMaxVisibleItems(22);
    band.setCurrentIndex(-1);
    band.setEditText(shown);
}

void DeferredStartup::LoadLogSelection() {
    try {
        window_.SetLogNameValue(window_.MainIni().ReadString(QStringLiteral("EditNewQso"),
                                                             QStringLiteral("LogName"), QStringLiteral("0")));
        window_.FillLogSelector();
        window_.CurrentLog().Select(window_.LogNameValue());
    } catch (...) {
        qCWarning(lcApp, "Selecting the log at start failed: %s", qUtf8Printable(CurrentExceptionText()));
        window_.Dialogs().ShowWarning(QStringLiteral("Not installing Data base."));
    }
}

void DeferredStartup::LoadReferenceList(int job) {
    // The progress window runs the job when its routine is bound; the lists
    // are read directly otherwise, since the territory look-up needs them.
    if (window_.RunJob(job) >= 0)
        return;
    QString error;
    bool ok = true;
    if (job == ProgressJob::LoadCountryTable)
        ok = LoadCountryTable(&error);
    else if (job == ProgressJob::LoadUniqueCalls)
        ok = LoadUniqueCallsTable(&error);
    else if (job == ProgressJob::LoadProvinceTable)
        ok = LoadProvinceTable(&error);
    if (!ok)
        throw DatabaseError(error);
}

void DeferredStartup::LoadPrefixFile(const QString& fileName, const QStringList& defaults,
                                     QStringList& target) const {
    const QString path = RequireAdm().ProgramDir + fileName;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw DatabaseError(file.errorString());
        QTextStream in(&file);
        target.clear();
        while (!in.atEnd())
            target << in.readLine();
        return;
    }
    target = defaults;
    // A file that cannot be written leaves the defaults in memory.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString& line : defaults)
            out << line << "\r\n";
    }
}
