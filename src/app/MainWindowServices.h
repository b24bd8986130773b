#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class LogbookModule;
class OperatorDialogs;
class StepRegistry;

// What the main window takes from outside, so tests can stand in for the
// clock, the operator and the programs started after exit. Empty members take
// the program's own: message boxes, the system clock, the progress window,
// TAdm.RunAfterExit and no steps of other modules.
struct MainWindowServices {
    OperatorDialogs* Dialogs = nullptr;
    // The log's module; without one the window makes its own.
    LogbookModule* Logbook = nullptr;
    // The start-up and shut-down steps the modules added.
    const StepRegistry* Steps = nullptr;
    // The current moment (any time spec; the clock shows it in UTC and local time).
    std::function<QDateTime()> Now;
    // Runs a numbered long job in the progress window; returns the modal result,
    // or -1 when nothing is bound to the job.
    std::function<int(int job)> RunJob;
    // Starts a program once this process has ended.
    std::function<bool(const QString& program, const QStringList& arguments)> RunAfterExit;
    // The keyboard layout a first start takes its language from.
    std::function<QString()> KeyboardLayout;
};
