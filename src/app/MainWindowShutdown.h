#pragma once

#include "app/StepSequence.h"

class TfmEditNewQso;

// The main window's close query once the operator has agreed to close: stop
// the clock and the links, store the settings, close the other windows and the
// log, write the entry fields for outside programs, store the grid layouts and
// save the log as ADIF when so chosen. The window's own steps and those the
// modules added run by their places. Guarded steps swallow their errors.
class MainWindowShutdown {
public:
    explicit MainWindowShutdown(TfmEditNewQso& window);

    const StepSequence& Steps() const { return steps_; }
    StepSequence::Outcome Run() const { return steps_.Run(); }

    // The automatic ADIF save of the whole current log, run in the progress
    // window; the file goes to the data folder. A failure is shown and raised.
    static void ExportLogAtExit(TfmEditNewQso& window);

private:
    void Build();

    TfmEditNewQso& window_;
    StepSequence steps_;
};
