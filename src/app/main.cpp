#include "CommandLineSwitches.h"
#include "DataFolder.h"
#include "FormStorage.h"
#include "LogMaintenanceJobs.h"
#include "ReferenceStartup.h"
#include "RegisterMmvariControl.h"
#include "SingleInstance.h"
#include "TAdm.h"
#include "TFmSplash.h"
#include "TfmEditNewQso.h"
#include "TfmProgress.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

namespace {

// Binds the routines of the numbered long jobs to the modules that own them.
// Job 100 ("Open data bases") is bound here to adm.OpenDatabases("admin", "")
// once the data module opens its databases.
void RegisterJobRoutines(ProgressJobTable& jobs, [[maybe_unused]] TAdm& adm,
                         [[maybe_unused]] TfmEditNewQso& mainWindow, ReferenceStartup& references,
                         LogMaintenanceJobs& maintenance) {
    jobs.Register(23, [&references] { references.LoadCountryTable(); });
    jobs.Register(24, [&references] { references.LoadUniqueCalls(); });
    jobs.Register(25, [&references] { references.LoadProvinceTable(); });
    maintenance.Register(jobs);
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

    RegisterMmvariControl(QStringLiteral("mmvari.ocx"));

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
    // The data module's own lists; the tables follow in the deferred start-up.
    ReferenceStartup references(adm);
    references.LoadNoDstList();
    references.LoadCtyFile();
    TfmEditNewQso mainWindow;
    TfmProgress progress(&mainWindow);
    SetFmProgress(&progress);
    FormStorage formStorage;
    // The main window's hooks (current log, re-opening it, the file dialog) are wired with its commands.
    LogMaintenanceJobs maintenance(adm, formStorage, {});
    RegisterJobRoutines(progress.Jobs(), adm, mainWindow, references, maintenance);

    QObject::connect(&instance, &SingleInstance::RestoreRequested, &mainWindow, &TfmEditNewQso::BringToFront);

    mainWindow.show();
    splash.close();
    return app.exec();
}
