#pragma once

#include "logbook/entry/BandSelector.h"

#include <QString>

class TfmImportADIF;

// What the log's jobs and saves ask of the window that shows the current log
// (the main window). A window attaches itself to LogbookModule; with none
// attached the jobs run on their own: no selector drops down, the module
// re-opens the log itself, jobs run at once and messages go to the program's log.
class LogbookView {
public:
    virtual ~LogbookView() = default;

    // No log is open: the log selector drops down instead.
    virtual void DropDownLogSelector() = 0;
    // After a maintenance run or an import: the current log re-opened in full
    // and the entered call analysed again.
    virtual void ReopenCurrentLog() = 0;
    // The frequency format chosen in the window's menu.
    virtual FrequencyFormat Format() const = 0;
    // The state file of the states run ("*.csv"); empty when the operator cancels.
    virtual QString ChooseStateFile() = 0;
    // Shows the import dialog modally; true on OK.
    virtual bool RunImportDialog(TfmImportADIF& dialog) = 0;
    // Runs a numbered job in the progress window; -1 when nothing is bound to it.
    virtual int RunJob(int job) = 0;
    // Tells the operator what a save refused or an import did.
    virtual void ShowMessage(const QString& message) = 0;
};
