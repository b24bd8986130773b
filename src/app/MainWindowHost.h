#pragma once

class CurrentLogSession;
class EntryHelpers;
class FormStorage;
class GridEditHooks;
class LogbookModule;
class LogExportCommands;
class LogGridEditing;
class LogGridModel;
class MainWindowArranger;
class MainWindowEntryHooks;
class OperatorDialogs;
class PluggedSaveHooks;
class StepRegistry;
class TIni;

// The objects the main window owns and lends to its commands: the settings
// stores, the operator's dialogs, the log with its grid model, the layout and
// the exports.
class MainWindowHost {
public:
    virtual FormStorage& FormStorage1() = 0;
    virtual TIni& MainIni() = 0;
    virtual OperatorDialogs& Dialogs() = 0;
    // The log's module: the current log, the save pipeline and the log's jobs.
    virtual LogbookModule& Logbook() = 0;
    virtual CurrentLogSession& CurrentLog() = 0;
    virtual LogGridModel& LogModel() = 0;
    // The save's questions that windows opened later answer.
    virtual PluggedSaveHooks& SaveHooks() = 0;
    // What editing from the log grids asks of the windows built later; null without a data module.
    virtual GridEditHooks* EditHooks() = 0;
    // Null when the window was built without the data module.
    virtual LogGridEditing* GridEditingIfAny() const = 0;
    virtual MainWindowEntryHooks& EntryHooks() = 0;
    // Suggestions, waiting list, listening mode, field order, keyboard layout.
    virtual EntryHelpers* Helpers() const = 0;
    // The start-up and shut-down steps of the modules, by their places.
    virtual const StepRegistry& ModuleSteps() const = 0;
    // Interface modes, panel places, the map area and the window's position.
    virtual MainWindowArranger& Arranger() = 0;
    // The export commands and their menu items.
    virtual LogExportCommands& Exports() = 0;
    // Runs a numbered long job in the progress window when a routine is bound
    // to it; -1 when none is.
    virtual int RunJob(int job) const = 0;
    // FDxTimeDiff of the entered call, kept by the entry panel.
    virtual double DxTimeDiff() const = 0;

protected:
    ~MainWindowHost() = default;
};
