#pragma once

#include "app/StepSequence.h"

#include <QDateTime>
#include <QString>
#include <functional>

class CurrentLogSession;
class FormStorage;
class LogExportCommands;
class LogGridModel;
class NewQsoPanel;
class OperatorDialogs;
class QAction;
class QColor;
class QTimer;
class QWidget;
class StepRegistry;
class TIni;

// The main window's close query once the operator has agreed to close: stop
// the clock and the links, store the settings, close the other windows and the
// log, write the entry fields for outside programs, store the grid layouts and
// save the log as ADIF when so chosen. The window's own steps and those the
// modules added run by their places. Guarded steps swallow their errors.
class MainWindowShutdown {
public:
    // What the close needs of the main window; the window outlives the steps.
    struct Window {
        QWidget& Widget; // its dialogs are closed; it leaves the screen for the ADIF save
        const StepRegistry& ModuleSteps;
        FormStorage& Storage;
        TIni& MainIni;
        OperatorDialogs& Dialogs;
        QTimer& Clock;
        bool& RunBackupOnClose;
        const QAction& BackupOnClose;
        const QAction& AdifAtExit;
        const QWidget& LogGrid; // its background colour is stored
        const QColor& AwardLabelColor;
        LogGridModel& Log;
        const NewQsoPanel& Panel;
        CurrentLogSession& Session;
        LogExportCommands& Exports;
        std::function<QString()> LogName;
        std::function<QDateTime()> Now;
        std::function<void()> StoreGridLayouts;
    };

    explicit MainWindowShutdown(Window window);
    // The steps hold this object.
    MainWindowShutdown(const MainWindowShutdown&) = delete;
    MainWindowShutdown& operator=(const MainWindowShutdown&) = delete;

    const StepSequence& Steps() const { return steps_; }
    StepSequence::Outcome Run() const { return steps_.Run(); }

private:
    void Build();
    // The automatic ADIF save of the whole current log, run in the progress
    // window; the file goes to the data folder. A failure is shown and raised.
    void ExportLogAtExit() const;

    Window window_;
    StepSequence steps_;
};
