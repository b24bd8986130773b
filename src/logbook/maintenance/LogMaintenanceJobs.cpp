/*
 * Runs the maintenance commands for the progress window and connects them to the main window
 * through hooks. UpdateLogData collects the inputs of the chosen kind, closes the readers of the
 * log, lets a LogMaintenanceRun do the work and passes its error list to Finish, which reopens the
 * log and writes the list. Failures travel as exceptions. The call-book update is a separate,
 * shorter path with a transaction of its own.
 */
#include "logbook/maintenance/LogMaintenanceJobs.h"

#include "core/FileHelpers.h"
#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/CallbookLogSync.h"
#include "data/log/LogSetMembers.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/maintenance/LogMaintenanceRun.h"
#include "logbook/maintenance/RdaListDownload.h"
#include "platform/DataFolder.h"
#include "platform/TextCodec.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");
const QString kCallbookFieldsValue = QStringLiteral("UpdateLogFromCallbook");

// Carries the text in the local 8-bit encoding, as std::runtime_error holds plain bytes.
[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toLocal8Bit().toStdString());
}

// The state file: lines of call ";" state (or call "=" state).
CallValueList ReadStateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QString text = TextCodec::Decode(file.readAll()).text;
    // "K1ABC;MA" becomes "K1ABC=MA", the form CallValueList splits at its first "=".
    text.replace(';', '=');
    return CallValueList(text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts));
}

} // namespace

LogMaintenanceJobs::LogMaintenanceJobs(TAdm& adm, FormStorage& storage, LogMaintenanceHooks hooks,
                                       QString rdaListUrl)
    : adm_(adm), storage_(storage), hooks_(std::move(hooks)), rdaListUrl_(std::move(rdaListUrl)) {}

// The registered routines hold this object's address, so it must live as long as the table may
// call them.
void LogMaintenanceJobs::Register(ProgressJobTable& jobs) {
    jobs.SetRdaListUrl(rdaListUrl_);
    jobs.Register(ProgressJob::UpdateCallbookFromLog, [this] { UpdateCallbookFromLog(); });
    jobs.Register(ProgressJob::UpdateLogTerritory, [this] { UpdateLogData(MaintenanceKind::Territory); });
    jobs.Register(ProgressJob::UpdateLogFromCallbook,
                  [this] { UpdateLogData(MaintenanceKind::FromCallbook); });
    jobs.Register(ProgressJob::UpdateLogRdaDistricts,
                  [this] { UpdateLogData(MaintenanceKind::RdaDistricts); });
    jobs.Register(ProgressJob::NormaliseLog, [this] { UpdateLogData(MaintenanceKind::NormaliseOnly); });
    jobs.Register(ProgressJob::UpdateLogQslManagers, [this] { UpdateLogData(MaintenanceKind::QslManagers); });
    jobs.Register(ProgressJob::UpdateLogStates, [this] { UpdateLogData(MaintenanceKind::StatesFromFile); });
}

// Reads the same section and value name that StoreCallbookFields writes; "00000" stands in while
// nothing is stored.
CallbookFillOptions LogMaintenanceJobs::StoredCallbookFields(const FormStorage& storage) {
    return CallbookFillOptions::FromText(
        storage.ReadValue(kMainWindow, kCallbookFieldsValue, QStringLiteral("00000")).toString());
}

void LogMaintenanceJobs::StoreCallbookFields(FormStorage& storage, const CallbookFillOptions& fields) {
    storage.SaveValue(kMainWindow, kCallbookFieldsValue, fields.ToText());
}

TerritoryLookupMaker LogMaintenanceJobs::DefaultTerritory() const {
    // The data module's look-up, one finder and cache per worker thread.
    return TerritoryLookupCache::CachedFinders(adm_.NoDstPrefixes);
}

// The order matters: checks and inputs come first, then the readers are closed, then the run, then
// Finish. A return or an error before the readers are closed needs no Finish, since nothing has
// been closed yet.
void LogMaintenanceJobs::UpdateLogData(MaintenanceKind kind) {
    // Cleared before the first return, so a path from an earlier run is not taken for a result of
    // this one.
    lastErrorFile_.clear();
    const QString current = CurrentLogFileName();
    if (current.isEmpty()) {
        if (hooks_.DropDownLogSelector)
            hooks_.DropDownLogSelector();
        return;
    }
    LogMaintenanceSettings settings;
    settings.Kind = kind;
    if (settings.Kind == MaintenanceKind::Nothing)
        return;
    settings.Format = hooks_.Format ? hooks_.Format() : FrequencyFormat::None;

    // Everything a run reads from outside is ready before the log is touched.
    TerritoryLookupMaker territory;
    switch (settings.Kind) {
    case MaintenanceKind::FromCallbook:
        settings.CallbookFields = StoredCallbookFields(storage_);
        break;
    case MaintenanceKind::StatesFromFile: {
        const QString path = hooks_.ChooseStateFile ? hooks_.ChooseStateFile() : QString();
        // The operator cancelled: the run ends without an error and the log readers stay open.
        if (path.isEmpty())
            return;
        settings.Districts = ReadStateFile(path);
        break;
    }
    case MaintenanceKind::RdaDistricts: {
        QString error;
        auto list = RdaListDownload::Fetch(rdaListUrl_, DataFolder::Path() + QStringLiteral("rda.txt"),
                                           adm_.Progress(), &error);
        // A failed fetch ends the command here, with the log still untouched.
        if (!list)
            Fail(error);
        settings.Districts = std::move(*list);
        break;
    }
    case MaintenanceKind::Territory:
        territory = hooks_.Territory ? hooks_.Territory : DefaultTerritory();
        break;
    // The remaining kinds need no input besides the frequency format.
    default:
        break;
    }

    if (hooks_.CloseLogReaders)
        hooks_.CloseLogReaders();
    const SqlExecutor& logs = adm_.LogWorkQuery();
    // The run covers the log set that the current log belongs to, not just the current log.
    LogMaintenanceRun run(logs, LogSetMembers::Of(logs, current), std::move(settings), std::move(territory),
                          adm_.Progress(), adm_.AbortRequested);
    try {
        run.Run();
    } catch (...) {
        // Unknown calls gathered before the error are still written out and the log is reopened;
        // then the run's own error goes on to the caller.
        Finish(run.Errors());
        throw;
    }
    Finish(run.Errors());
}

// A hook that is set takes precedence over the data module. The name is trimmed, so one of blanks
// counts as no open log.
QString LogMaintenanceJobs::CurrentLogFileName() const {
    return (hooks_.CurrentLogFileName ? hooks_.CurrentLogFileName() : adm_.CurrentLog.LogFileName).trimmed();
}

void LogMaintenanceJobs::Finish(const DxccErrorList& errors) {
    // Reopening comes before the list is written, because writing may throw and the log would then
    // stay closed.
    if (hooks_.ReopenCurrentLog)
        hooks_.ReopenCurrentLog();
    adm_.Progress().Progress(0, 0);
    if (errors.IsEmpty())
        return;
    QString error;
    lastErrorFile_ = errors.Write(DataFolder::Path(), QDate::currentDate(), ProgramVersionText(), &error);
    // Write returns an empty path on failure, so lastErrorFile_ is empty then too.
    if (lastErrorFile_.isEmpty())
        Fail(error);
    if (hooks_.OpenFile)
        hooks_.OpenFile(lastErrorFile_);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(lastErrorFile_));
}

// Without an open log this returns quietly and, unlike UpdateLogData, does not drop the selector
// down.
void LogMaintenanceJobs::UpdateCallbookFromLog() {
    const QString current = CurrentLogFileName();
    if (current.isEmpty())
        return;
    const SqlExecutor& logs = adm_.LogWorkQuery();
    ProgressSink& progress = adm_.Progress();
    // Three steps are reported: 1 before the update, 2 after it, 3 once it is committed.
    progress.Progress(3, 1);
    SqlTransaction transaction(logs);
    CallbookLogSync::UpdateCallbookFromLog(logs, current);
    progress.Progress(3, 2);
    // An exception from the update skips this commit.
    transaction.Commit();
    progress.Progress(3, 3);
}
