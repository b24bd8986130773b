#pragma once

#include <QString>

class PskReporter;

// What the main window does when a command asks: open a log, re-read its
// lists, export, lay itself out again, close at the session's end.
class MainWindowActions {
public:
    // "Open log": the log chooser.
    virtual void Openlog1Click() = 0;
    virtual void OpenCurrentLog() = 0;
    // The entry panel's mode list from the mode table.
    virtual void FillModeList() = 0;
    // Re-reads the log list into the selector.
    virtual void FillLogSelector() = 0;
    // The selector's value: a log name, or "0" for the first log.
    virtual QString LogNameValue() const = 0;
    virtual void SetLogNameValue(const QString& value) = 0;
    virtual void ExportLogRange(bool Auto) = 0;
    // The grid's current row announced again, after rows came or went under it.
    virtual void GridCurrentRowChanged() = 0;
    // Lays the window out again; an error is shown.
    virtual void ArrangeLayoutReported() = 0;
    virtual void ApplyLanguage() = 0;
    // Reads the QSL colours of the log grids from the settings store.
    virtual void ReadQslColors() = 0;
    virtual void StoreGridLayouts(bool save) = 0;
    // The one-second clock's tick.
    virtual void Timer1Timer() = 0;
    virtual void SetPskReporter(PskReporter* reporter) = 0;
    // A call the digital window heard: the entry's mode, the frequency in hertz, the flags (64).
    virtual void ReportToPskReporter(const QString& Call, const QString& Mode, const QString& Freq,
                                     int Flags) = 0;
    // Writes a rig frequency (Hz) into the band field in the chosen format.
    virtual void FrequencyChanged(int hz) = 0;
    // A termination signal came: from now on nothing is started on the way out
    // (no restart), whatever dialog the signal finds open.
    virtual void SessionEnding() = 0;
    // The session ends (a termination signal): the close query asks nothing. True once closed.
    virtual bool CloseAtSessionEnd() = 0;

protected:
    ~MainWindowActions() = default;
};
