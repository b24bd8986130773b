#pragma once

#include "core/Module.h"
#include "data/log/LogConfig.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "logbook/entry/PluggedSaveHooks.h"
#include "logbook/entry/QsoSaveController.h"
#include "widgets/MessageDisplay.h"

#include <QObject>

#include <memory>

class AdifImportJob;
class ConfirmationImportJob;
class CurrentLogAppender;
class FormStorage;
class LogbookView;
class LogGridModel;
class LogMaintenanceJobs;
class ProgressJobTable;
class TAdm;

// The logbook folder's module: the current log (its session and the grid
// model over its table), the one save pipeline every window saves through,
// and the jobs that rewrite or fill the log (maintenance runs, ADIF import).
// It works with no window; the window that shows the log attaches itself as
// the LogbookView that answers the jobs' questions. What happens to the log is
// announced as signals for the higher modules and the windows.
class LogbookModule : public QObject, public Module, private MessageDisplay {
    Q_OBJECT
public:
    // adm: null for a window shown without the data module, which then has
    // no log to open and no jobs. storage: the program's settings store.
    LogbookModule(TAdm* adm, FormStorage& storage, QObject* parent = nullptr);
    ~LogbookModule() override;

    void Initialize(StepRegistry& steps) override;
    void AboutToShutdown() override;

    // The window that shows the log; null detaches it.
    void AttachView(LogbookView* view) { view_ = view; }

    CurrentLogSession& Session() { return session_; }
    // The current log's table as the log grid shows it.
    LogGridModel& LogModel() { return *model_; }
    // The save pipeline: its entry state and controller. A second save while
    // one runs does nothing, whichever window starts it.
    NewQsoEntryState& EntryState() { return state_; }
    QsoSaveController& Saver() { return *saver_; }
    PluggedSaveHooks& SaveHooks() { return saveHooks_; }
    // Where saves go: the current log's table; announces the row it shows.
    CurrentLogAppender& Appender() { return *appender_; }
    // Null without the data module.
    LogMaintenanceJobs* MaintenanceJobs() { return maintenance_.get(); }
    AdifImportJob* AdifImport() { return adifImport_.get(); }
    // Jobs 6 and 7: LoTW and eQSL confirmation reports.
    ConfirmationImportJob* ConfirmationImport() { return confirmations_.get(); }

    // Binds the maintenance runs and the ADIF import to their job numbers.
    void RegisterJobs(ProgressJobTable& jobs);

    // Opens the session's current log in the grid model and sends the saves
    // there; announces LogOpened. Throws DatabaseError when the table cannot
    // be opened.
    void OpenCurrentTable();
    // No log is open: the grid model lets go of the table and saves are refused.
    void CloseLog();

signals:
    void LogOpened(const LogConfig& log);
    void LogCleared(const LogConfig& log);
    // The save pipeline's signals, as QsoSaveController gives them.
    void QsoSaveStarted();
    void QsoSaved(const QsoRecord& record, const CurrentLogInfo& log);
    void QsoSaveFinished();

private:
    void ShowMessage(const QString& message) override;
    void CreateJobs(TAdm& adm);
    // After a job: the window re-opens the log, else the module does.
    void ReopenCurrentLog();

    TAdm* adm_;
    FormStorage& storage_;
    LogbookView* view_ = nullptr;
    CurrentLogSession session_;
    LogGridModel* model_ = nullptr;
    std::unique_ptr<CurrentLogAppender> appender_;
    NewQsoEntryState state_;
    PluggedSaveHooks saveHooks_;
    std::unique_ptr<QsoSaveController> saver_;
    std::unique_ptr<LogMaintenanceJobs> maintenance_;
    std::unique_ptr<AdifImportJob> adifImport_;
    std::unique_ptr<ConfirmationImportJob> confirmations_;
};
