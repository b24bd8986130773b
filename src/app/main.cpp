#include "app/CommandLineSwitches.h"
#include "app/ProgramWiring.h"
#include "app/RegisterMmvariControl.h"
#include "app/TFmSplash.h"
#include "app/TerminationClose.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/records/TCallLogRecords.h"
#include "core/records/TCallRecords.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "widgets/FormTranslator.h"
#include "widgets/ShownWindowFitter.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>

#include <cstdio>
#include <sys/stat.h>

int main(int argc, char* argv[]) {
    // Logs, settings, secrets and exchange files are the user's alone: every
    // file the program creates is 0600 and every folder 0700; existing ones
    // keep their modes.
    ::umask(077);
    // A normal start is quiet: the program's own step timings, notes and ALSA's messages
    // show only when QT_LOGGING_RULES asks for them (e.g. "vornik.*=true");
    // warnings always show.
    QLoggingCategory::setFilterRules(QStringLiteral("vornik.*.debug=false\nvornik.*.info=false"));
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORNIK_VERSION));
    // '.' as the decimal separator of every number conversion, whatever the locale.
    QLocale::setDefault(QLocale::c());
    // The run's record lists of log entries and of CTY.DAT territories; they
    // stay empty until a part of the program loads them.
    TCallLogRecords callLogRecords;
    TCTYRecords ctyRecords;

    SingleInstance instance;
    if (instance.CheckSingleInstance()) {
        const QString failure = instance.HandOverFailure();
        if (failure.isEmpty())
            return 0;
        std::fprintf(stderr, "%s\n", qUtf8Printable(failure));
        QMessageBox::critical(nullptr, QApplication::applicationName(), failure);
        return 1;
    }

    RegisterMmvariControl(QStringLiteral("mmvari"));

    TFmSplash splash;
    SetFmSplash(&splash);
    splash.show();
    splash.repaint();

    if (CommandLineSwitches(QApplication::arguments()).IsRegistrationRun())
        return 0;

    QApplication::setApplicationName(QStringLiteral("VORNIK Zur 3"));

    QString error;
    QStringList missing;
    if (!DataFolder::EnsureSeeded(&error, &missing)) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), error);
        return 1;
    }

    TAdm adm(QApplication::arguments());
    SetAdm(&adm);
    FormTranslator::TranslateEveryWindow();
    ShownWindowFitter::FitEveryWindow();

    // The modules, their start-up and shut-down steps, the job routines and
    // the connections; the main window runs the steps from its deferred
    // start-up and its close query.
    ProgramWiring program(adm);
    program.SetSeedingGaps(missing);
    MainWindowServices services;
    services.Steps = &program.Steps();
    services.Logbook = &program.Logbook();
    // From here a termination signal closes the main window as Exit does.
    TerminationSignals terminationSignals;
    TfmEditNewQso mainWindow(services);
    TfmProgress progress(&mainWindow);
    SetFmProgress(&progress);
    program.Connect(mainWindow, progress);

    QObject::connect(&instance, &SingleInstance::RestoreRequested, &mainWindow, &TfmEditNewQso::BringToFront);
    TerminationClose terminationClose(terminationSignals, mainWindow, mainWindow);

    // The deferred start-up closes the splash window once it is done.
    mainWindow.show();
    const int result = app.exec();
    program.AboutToShutdown();
    return result;
}
