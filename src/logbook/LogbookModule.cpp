/*
 * Ties the logbook together: the session with the current log, the grid model, the appender and
 * controller for saving contacts, and the import and maintenance jobs. The jobs reach back through
 * hooks made in CreateJobs, which use the view while there is one and otherwise do the work
 * directly or return a default. Opening a table brings the model, the data module's current log
 * and the appender to the same log, and CloseLog releases all three. Signals of the session and
 * the save controller are passed on as the module's own.
 */
#include "logbook/LogbookModule.h"

#include "data/TAdm.h"
#include "logbook/LogbookLogging.h"
#include "logbook/LogbookView.h"
#include "core/ProgressJob.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/formats/adif/TfmImportADIF.h"
#include "logbook/grid/CurrentLogAppender.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"

// The appender works on the model and the save controller on the appender, so model_, appender_
// and saver_ have to be initialised in that order.
LogbookModule::LogbookModule(TAdm* adm, FormStorage& storage, QObject* parent)
    : QObject(parent), adm_(adm), storage_(storage), model_(new LogGridModel(this)),
      appender_(std::make_unique<CurrentLogAppender>(*model_)),
      saver_(std::make_unique<QsoSaveController>(state_, *appender_, saveHooks_,
                                                  static_cast<MessageDisplay&>(*this))) {
    session_.SetTerritoryLookup([adm](const QString& call, const QDate& date, TFindTerritory& result) {
        // Without a data module the look-up reports that nothing was found.
        return adm && adm->FindTerritory(call, date, result);
    });
    connect(&session_, &CurrentLogSession::LogOpened, this, &LogbookModule::LogOpened);
    connect(&session_, &CurrentLogSession::LogCleared, this, &LogbookModule::LogCleared);
    connect(saver_.get(), &QsoSaveController::QsoSaveStarted, this, &LogbookModule::QsoSaveStarted);
    connect(saver_.get(), &QsoSaveController::QsoSaved, this, &LogbookModule::QsoSaved);
    connect(saver_.get(), &QsoSaveController::QsoSaveFinished, this, &LogbookModule::QsoSaveFinished);
    if (adm)
        CreateJobs(*adm);
}

// Defined here, where the classes held by unique_ptr are complete types, as their deletion
// requires.
LogbookModule::~LogbookModule() = default;

// The hooks capture this and test view_ each time they run, not when they are made. A view may
// therefore be set later or go away without the jobs being rebuilt.
void LogbookModule::CreateJobs(TAdm& adm) {
    LogMaintenanceHooks maintenance;
    maintenance.DropDownLogSelector = [this] {
        if (view_)
            view_->DropDownLogSelector();
    };
    maintenance.CloseLogReaders = [this] { model_->Close(); };
    maintenance.ReopenCurrentLog = [this] { ReopenCurrentLog(); };
    maintenance.Format = [this] { return view_ ? view_->Format() : FrequencyFormat::None; };
    maintenance.ChooseStateFile = [this] { return view_ ? view_->ChooseStateFile() : QString(); };
    AdifImportHooks import;
    import.DropDownLogSelector = maintenance.DropDownLogSelector;
    import.CloseLogReaders = [this] { model_->Close();
};
import.ReopenCurrentLog = [this] { ReopenCurrentLog();
}
;
import.Format = [this] { return view_ ? view_->Format() : FrequencyFormat::Freqformat1;
}
;
import.RunDialog = [this](TfmImportADIF & dialog) {
    // Without a view the dialog is run modally right here, and true means that the operator
    // accepted it.
    return view_ ? view_->RunImportDialog(dialog) : dialog.exec() == QDialog::Accepted;
}
;
// Without the progress window the import runs at once.
import.RunJob = [this](int job) { if (!view_ || view_->RunJob(job) < 0)
            adifImport_->ImportAdifFile();
}
;
import.ShowMessage = [this](const QString& message) { ShowMessage(message);
}
;
// The hooks are moved away only now, because the import hooks above copy DropDownLogSelector from
// them.
maintenance_ = std::make_unique<LogMaintenanceJobs>(adm, storage_, std::move(maintenance));
adifImport_ = std::make_unique<AdifImportJob>(adm, storage_, std::move(import));
    ConfirmationImportHooks confirmations;
    confirmations.CloseLogReaders = [this] { model_->Close(); };
    confirmations.ReopenCurrentLog = [this] { ReopenCurrentLog(); };
    confirmations.RunJob = [this](int job) {
        // A negative result means that the view did not run the job, so the import is done here
        // directly. The job number then selects the source: the LotW job reads LotW confirmations,
        // any other number eQSL.
        if (!view_ || view_->RunJob(job) < 0)
            confirmations_->ImportConfirmations(job == ProgressJob::ImportLotwConfirmations
                                                    ? ConfirmationSource::Lotw
                                                    : ConfirmationSource::Eqsl);
    };
    confirmations.ShowMessage = [this](const QString& message) { ShowMessage(message); };
    confirmations_ = std::make_unique<ConfirmationImportJob>(adm, std::move(confirmations));
}

void LogbookModule::Initialize(StepRegistry&) {}

void LogbookModule::AboutToShutdown() {
    // From here on the hooks and ShowMessage take their branches for no view, so a late call does
    // not reach a view that is being destroyed.
    view_ = nullptr;
}

// The jobs exist only when the module was made with a data module, hence the tests.
void LogbookModule::RegisterJobs(ProgressJobTable& jobs) {
    if (maintenance_)
        maintenance_->Register(jobs);
    if (adifImport_)
        adifImport_->Register(jobs);
    if (confirmations_)
        confirmations_->Register(jobs);
}

void LogbookModule::OpenCurrentTable() {
    session_.OpenTable(*model_);
    // The session must have a current log at this point, since the result is dereferenced
    // untested; ReopenCurrentLog asks HasTable first for its direct call.
    const LogConfig& log = *session_.Current();
    // The data module's current log: what the grid's edit and delete commands write to.
    if (adm_)
        adm_->CurrentLog = log;
    appender_->SetTable(adm_, log.LogFileName);
}

void LogbookModule::CloseLog() {
    model_->Close();
    if (adm_)
        adm_->CurrentLog = LogConfig();
    // Detaches the appender, so that it no longer points to the table just closed.
    appender_->SetTable(nullptr, QString());
}

// The jobs call this once they are done with the tables. The view has precedence; without one the
// table is opened again only if the session has one.
void LogbookModule::ReopenCurrentLog() {
    if (view_)
        view_->ReopenCurrentLog();
    else if (session_.HasTable())
        OpenCurrentTable();
}

// In the log branch the text is passed as an argument of "%s", so a percent sign in a message is
// not read as a format.
void LogbookModule::ShowMessage(const QString& message) {
    if (view_)
        view_->ShowMessage(message);
    else
        qCWarning(lcLogbook, "%s", qUtf8Printable(message));
}
