#include "app/DeferredStartup.h"

#include "app/NewQsoPanel.h"
#include "app/SubsystemHooks.h"
#include "app/TFmSplash.h"
#include "app/TfmEditNewQso.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressJob.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "reference/ReferenceLists.h"
#include "widgets/ColorRef.h"
#include "widgets/OperatorDialogs.h"

#include <QFile>
#include <QTextStream>
#include <QUrl>

namespace {

using Step = SubsystemHooks::Step;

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
    // Captured as pointers: the steps outlive this function, the window outlives the steps.
    TfmEditNewQso* w = &window_;
    SubsystemHooks* hooks = &window_.Hooks();
    FormStorage* store = &window_.FormStorage1();
    const auto hook = [hooks](Step step) { return [hooks, step] { hooks->Run(step); }; };

    steps_.Guarded("auto-update files", [w] { w->RunJob(ProgressJob::AutoUpdateFiles); });
    steps_.Unguarded("proxy", [store] {
        // The stored proxy follows the system's setting at every start.
        const QUrl proxy(qEnvironmentVariable("http_proxy"));
        const bool set = proxy.isValid() && !proxy.host().isEmpty();
        store->SaveValue(kWindow, QStringLiteral("ProxyServerEd"), set ? proxy.host() : QString());
        store->SaveValue(kWindow, QStringLiteral("ProxyPortEd"),
                         set && proxy.port() > 0 ? QString::number(proxy.port()) : QString());
    });
    steps_.Guarded("port objects", hook(Step::PortObjects));
    steps_.Guarded("band table", hook(Step::BandTable));
    steps_.Unguarded("splash line", [this] { SetSplashLine(QString()); });
    steps_.Guarded("window colour", hook(Step::WindowColor));
    steps_.Unguarded("suggestion grids", hook(Step::SuggestionGrids));
    steps_.Unguarded("disable window", [w] {
        w->StartTimer.stop();
        w->setEnabled(false);
    });
    steps_.Guarded("EmptyQSO hot key", hook(Step::EmptyQsoHotKey));
    steps_.Unguarded("splash line again", [this] { SetSplashLine(QString()); });
    steps_.Guarded("clipboard watcher", hook(Step::ClipboardWatcher));
    steps_.Guarded("distance class", hook(Step::DistanceClass));
    steps_.Unguarded("cluster lists and QSL sent", [w, hooks] {
        hooks->Run(Step::ClusterLists);
        w->NewQSOPanel->cbQSLSent.setCurrentIndex(3); // "Wasn't sent"
    });
    steps_.Guarded("mode table and tools menu", hook(Step::ToolsMenu));
    steps_.Guarded("band list", hook(Step::BandList));
    steps_.Guarded("node list", hook(Step::NodeList));
    steps_.Guarded("field order", hook(Step::FieldOrder));
    steps_.Guarded("antenna switch", hook(Step::AntennaSwitch));
    steps_.Guarded("last band", [w] {
        const QString band = w->NewQSOPanel->Exchange().Vovov().ReadString(
            QStringLiteral("QSO"), QStringLiteral("Band"), QStringLiteral("14"));
        w->NewQSOPanel->Band.setCurrentText(FrequencyToDigiBand(band));
    });
    steps_.Guarded("band antenna", hook(Step::BandAntenna));
    steps_.Unguarded("award label colour", [w, store] {
        w->AwardLabelColor =
            ColorFromColorRef(store->ReadValue(kWindow, QStringLiteral("DiplomFonColor"), 0).toInt());
    });
    steps_.Guarded("outside program", hook(Step::ExternalProgram));
    steps_.Unguarded("ADIF at exit", [w, store] {
        w->AutosavelogtoADIF1.setChecked(
            store->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"), w->AutosavelogtoADIF1.isChecked())
                .toBool());
    });
    steps_.Unguarded("language", [w, store] {
        RequireAdm().Language = store->ReadValue(kWindow, QStringLiteral("Uselanguage"), 0).toInt();
        w->ApplyLanguage();
    });
    // No outside audio recorder exists here, so nothing is told of the start.
    steps_.Unguarded("audio recorder", [] {});
    steps_.Guarded("map shading", hook(Step::GlobeShadow));
    steps_.Unguarded("auto-start tools", hook(Step::AutoStartTools));
    steps_.Unguarded("LAN client", hook(Step::LanClient));
    steps_.Unguarded("interface mode",
                     [w] { w->FSavedStandardInterface = w->Standartscreensize.isChecked(); });
    steps_.Guarded("CTY.DAT", [w] { w->LoadCtyFile(); });
    steps_.Guarded("cluster call information", hook(Step::ClusterCallsignInfo));
    steps_.Unguarded("open data bases", [] {
        TAdm& adm = RequireAdm();
        adm.LastDatabaseError.clear();
        adm.StartOpenDatabases();
        if (!adm.LastDatabaseError.isEmpty())
            throw DatabaseError(adm.LastDatabaseError);
    });
    steps_.Guarded("log selection", [this] { LoadLogSelection(); });
    steps_.Guarded("rig link", hook(Step::RigLink));
    steps_.Guarded("enable window and grid layouts", [w] {
        w->setEnabled(true);
        w->StoreGridLayouts(false);
    });
    steps_.Guarded("country table", [this] { LoadReferenceList(ProgressJob::LoadCountryTable); });
    steps_.Guarded("unique-call table", [this] { LoadReferenceList(ProgressJob::LoadUniqueCalls); });
    steps_.Guarded("province table", [this] { LoadReferenceList(ProgressJob::LoadProvinceTable); });
    steps_.Guarded("friend list", [w] { w->RunJob(ProgressJob::LoadFriends); });
    steps_.Guarded("PZK user list", [w] { w->RunJob(ProgressJob::LoadPzkUsers); });
    steps_.Guarded("LoTW user list", [w] { w->RunJob(ProgressJob::LoadLotwUsers); });
    steps_.Guarded("QSL colours", [w] { w->ReadQslColors(); });
    steps_.Guarded("eQSL user list", [w] {
        try {
            w->RunJob(ProgressJob::LoadEqslUsers);
        } catch (...) {
            // The list is loaded again at the next start; the log still opens.
        }
    });
    steps_.Guarded("current log", [w] { w->OpenCurrentLog(); });
    steps_.Guarded("start-up windows", hook(Step::StartupWindows));
    steps_.Unguarded("clock", [w] {
        w->Timer1.start();
        w->Timer1Timer();
    });
    steps_.Guarded("spot band", hook(Step::SpotBand));
    steps_.Guarded("rig refresh", hook(Step::RigRefresh));
    steps_.Unguarded("internet update checks", [this, hooks] {
        SetSplashLine(QStringLiteral("Find in the Internet"));
        try {
            hooks->Run(Step::InternetUpdateChecks);
        } catch (...) {
            // Each check swallows its own failure.
        }
    });
    steps_.Guarded("keyboard-layout prefixes", [this, w] {
        LoadPrefixFile(QStringLiteral("KeyboardPrefixList.dat"),
                       {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"),
                        QStringLiteral("UR"), QStringLiteral("EW")},
                       w->FKeyboardPrefixes);
    });
    steps_.Guarded("reverse-beacon territories", [this, w] {
        LoadPrefixFile(
            QStringLiteral("RBNClasterTerritoryList.dat"),
            {QStringLiteral("UA1"), QStringLiteral("UA2"), QStringLiteral("UA9"), QStringLiteral("UR")},
            w->FRbnTerritories);
    });
    steps_.Guarded("network clock", hook(Step::NetworkClock));
    steps_.Guarded("close splash", [] {
        if (TFmSplash* splash = FmSplash())
            splash->close();
    });
    steps_.Unguarded("developer items", [w] { w->Fldigi2.setVisible(RequireAdm().DeveloperMode); });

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
    if (!outcome.Completed)
        window_.Dialogs().ShowError(outcome.Error);
    return outcome;
}

void DeferredStartup::LoadLogSelection() {
    try {
        window_.SetLogNameValue(window_.MainIni().ReadString(QStringLiteral("EditNewQso"),
                                                             QStringLiteral("LogName"), QStringLiteral("0")));
        window_.FillLogSelector();
        window_.CurrentLog().Select(window_.LogNameValue());
    } catch (...) {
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
