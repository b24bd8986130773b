#include "app/CommandLineSwitches.h"
#include "app/RegisterMmvariControl.h"
#include "app/TFmSplash.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/ModuleManager.h"
#include "core/ProgressJob.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "lookup/LookupModule.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "reference/ReferenceModule.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace {

// Binds the routines of the numbered long jobs to the modules that own them.
void RegisterJobRoutines(ProgressJobTable& jobs, TAdm& adm, TfmEditNewQso& mainWindow,
                         ReferenceStartup& references) {
    // A failure is kept in LastDatabaseError and reported by the start-up.
    jobs.Register(ProgressJob::OpenDatabases,
                  [&adm] { adm.OpenDatabases(QStringLiteral("admin"), QString()); });
    jobs.Register(ProgressJob::CompactDatabases, [&adm] { adm.CompactDatabases(); });
    jobs.Register(ProgressJob::LoadCountryTable, [&references] { references.LoadCountryTable(); });
    jobs.Register(ProgressJob::LoadUniqueCalls, [&references] { references.LoadUniqueCalls(); });
    jobs.Register(ProgressJob::LoadProvinceTable, [&references] { references.LoadProvinceTable(); });
    if (LogMaintenanceJobs* maintenance = mainWindow.MaintenanceJobs())
        maintenance->Register(jobs);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORNIK_VERSION));
    // '.' as the decimal separator of every number conversion, whatever the locale.
    QLocale::setDefault(QLocale::c());

    SingleInstance instance;
    if (instance.CheckSingleInstance())
        return 0;

    RegisterMmvariControl(QStringLiteral("mmvari"));

    TFmSplash splash;
    SetFmSplash(&splash);
    splash.show();
    splash.repaint();

    if (CommandLineSwitches(QApplication::arguments()).IsRegistrationRun())
        return 0;

    QApplication::setApplicationName(QStringLiteral("VORNIK Zur 3"));

    QString error;
    if (!DataFolder::EnsureSeeded(&error)) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), error);
        return 1;
    }

    TAdm adm(QApplication::arguments());
    SetAdm(&adm);

    // The start-up and shut-down steps the modules add; the main window runs
    // them from its deferred start-up and its close query.
    StepRegistry steps;
    ReferenceModule reference(adm);
    MainWindowServices services;
    services.Steps = &steps;
    TfmEditNewQso mainWindow(services);
    TfmProgress progress(&mainWindow);
    SetFmProgress(&progress);
    ReferenceStartup& references = reference.Startup();
    RegisterJobRoutines(progress.Jobs(), adm, mainWindow, references);
    adm.RunJob = [&progress](int job) { return progress.RunJob(job); };

    // The modules from the lowest folder up. A module of a higher folder is
    // given the objects it listens to: the main window's log session
    // (LogOpened, LogCleared), its entry panel's Events() (CallAnalysed, ...)
    // and the save pipeline NewQSOPanel->Saver() (QsoSaved).
    LookupModule lookup(adm, mainWindow.CurrentLog(), mainWindow.FormStorage1());
    ModuleManager modules;
    modules.Add(reference);
    modules.Add(lookup);
    modules.Initialize(steps);
    modules.ExtensionsInitialized();

    QObject::connect(&instance, &SingleInstance::RestoreRequested, &mainWindow, &TfmEditNewQso::BringToFront);

    // The deferred start-up closes the splash window once it is done.
    mainWindow.show();
    const int result = app.exec();
    modules.AboutToShutdown();
    return result;
}
