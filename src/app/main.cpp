#include "CommandLineSwitches.h"
#include "ReferenceLists.h"
#include "DataFolder.h"
#include "RegisterMmvariControl.h"
#include "SingleInstance.h"
#include "TAdm.h"
#include "TFmSplash.h"
#include "TfmEditNewQso.h"
#include "TfmProgress.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <stdexcept>

namespace {

// A job routine whose failure the progress window reports.
void ThrowOnFailure(bool ok, const QString& error) {
    if (!ok)
        throw std::runtime_error(error.toStdString());
}

// Binds the routines of the numbered long jobs to the modules that own them.
void RegisterJobRoutines(ProgressJobTable& jobs, TAdm& adm, [[maybe_unused]] TfmEditNewQso& mainWindow) {
    jobs.Register(100, [&adm] { adm.OpenDatabases(QStringLiteral("admin"), QString()); });
    jobs.Register(20, [&adm] { adm.CompactDatabases(); });
    jobs.Register(23, [] {
        QString error;
        ThrowOnFailure(LoadCountryTable(&error), error);
    });
    jobs.Register(24, [] {
        QString error;
        ThrowOnFailure(LoadUniqueCallsTable(&error), error);
    });
    jobs.Register(25, [] {
        QString error;
        ThrowOnFailure(LoadProvinceTable(&error), error);
    });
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
    TfmEditNewQso mainWindow;
    TfmProgress progress(&mainWindow);
    SetFmProgress(&progress);
    RegisterJobRoutines(progress.Jobs(), adm, mainWindow);
    adm.RunJob = [&progress](int job) { return progress.RunJob(job); };

    QObject::connect(&instance, &SingleInstance::RestoreRequested, &mainWindow, &TfmEditNewQso::BringToFront);

    // The deferred start-up closes the splash window once it is done.
    mainWindow.show();
    return app.exec();
}
