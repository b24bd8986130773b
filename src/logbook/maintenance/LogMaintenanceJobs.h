#pragma once

#include "core/CallbookFillOptions.h"
#include "logbook/entry/BandSelector.h"
#include "logbook/maintenance/DxccErrorList.h"
#include "logbook/maintenance/LogMaintenanceRun.h"
#include "reference/TerritoryLookupCache.h"

#include <QString>
#include <functional>

class FormStorage;
class ProgressJobTable;
class TAdm;

// What the maintenance jobs need of the main window, wired up at start-up.
// Every hook may be left empty; it then does nothing (or gives nothing).
struct LogMaintenanceHooks {
    // The current log's table name, empty while no log is open; the data
    // module's current log when not set.
    std::function<QString()> CurrentLogFileName;
    // No log is open: the log selector drops down instead.
    std::function<void()> DropDownLogSelector;
    // Closes what reads the log during a run: the log grid, the award
    // statistics and the digital-mode window.
    std::function<void()> CloseLogReaders;
    // After a run: the current log re-opened in full and the entered call
    // analysed again.
    std::function<void()> ReopenCurrentLog;
    // The frequency format chosen in the main window's menu.
    std::function<FrequencyFormat()> Format;
    // The state file of the states run ("*.csv"); empty when the operator cancels.
    std::function<QString()> ChooseStateFile;
    // Shows a written file in the desktop's viewer; QDesktopServices when empty.
    std::function<void(const QString& path)> OpenFile;
    // The territory look-ups of the worker threads; the data module's, cached, when empty.
    TerritoryLookupMaker Territory;
};

// The log maintenance commands as progress-window jobs: the run over every
// log of the current log set, one job per kind, and the call-book update from
// the current log.
class LogMaintenanceJobs {
public:
    static constexpr const char* DefaultRdaListUrl = "http://rdaward.org/rda.txt";

    LogMaintenanceJobs(TAdm& adm, FormStorage& storage, LogMaintenanceHooks hooks,
                       QString rdaListUrl = QString::fromLatin1(DefaultRdaListUrl));

    // Binds the routines to their job numbers.
    void Register(ProgressJobTable& jobs);

    // The run of one kind; Nothing runs nothing. Errors are thrown after the
    // finishing steps, for the progress window to show.
    void UpdateLogData(MaintenanceKind kind);
    // The local call book learns from the current log.
    void UpdateCallbookFromLog();

    // The stored choice of the call-book dialog ("UpdateLogFromCallbook").
    static CallbookFillOptions StoredCallbookFields(const FormStorage& storage);
    static void StoreCallbookFields(FormStorage& storage, const CallbookFillOptions& fields);

    QString RdaListUrl() const { return rdaListUrl_; }
    // The error list written by the last territory run; empty when none.
    QString LastErrorFile() const { return lastErrorFile_; }

private:
    QString CurrentLogFileName() const;
    TerritoryLookupMaker DefaultTerritory() const;
    void Finish(const DxccErrorList& errors);

    TAdm& adm_;
    FormStorage& storage_;
    LogMaintenanceHooks hooks_;
    QString rdaListUrl_;
    QString lastErrorFile_;
};
