#include "logbook/maintenance/LogMaintenanceRun.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/CallbookLogSync.h"
#include "data/log/LogRowBatches.h"
#include "data/log/LogRowUpdater.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/maintenance/BatchTerritoryLookup.h"
#include "logbook/maintenance/LogColumnFit.h"

#include <QScopeGuard>

#include <memory>
#include <optional>

namespace {

bool IsRdaTerritory(const QString& dxccPrefix) {
    // European Russia is "UA" in the shipped country table.
    for (const char* prefix : {"UA", "UA1", "UA2", "UA9"}) {
        if (dxccPrefix == QLatin1String(prefix))
            return true;
    }
    return false;
}

} // namespace

LogMaintenanceRun::LogMaintenanceRun(const SqlExecutor& logs, QList<LogSetMember> logSet,
                                     LogMaintenanceSettings settings, TerritoryLookupMaker territory,
                                     ProgressSink& progress, bool& abortRequested,
                                     LogRowNormalizer::DeriveColumns derive)
    : logs_(logs), logSet_(std::move(logSet)), settings_(std::move(settings)),
      territory_(std::move(territory)), progress_(progress), abortRequested_(abortRequested),
      normalizer_(settings_.Format, std::move(derive)) {}

void LogMaintenanceRun::Run() {
    if (settings_.Kind == MaintenanceKind::Nothing)
        return;
    // An Esc left over from before this run does not stop it.
    abortRequested_ = false;
    const LargerPageCache cache(logs_);
    std::unique_ptr<BatchTerritoryLookup> territories;
    if (settings_.Kind == MaintenanceKind::Territory)
        territories = std::make_unique<BatchTerritoryLookup>(territory_, settings_.Threads);
    for (const LogSetMember& log : logSet_) {
        RunLog(log, territories.get());
        if (aborted_)
            break;
    }
}

void LogMaintenanceRun::RunLog(const LogSetMember& log, BatchTerritoryLookup* territories) {
    if (settings_.Kind == MaintenanceKind::QslManagers)
        counts_.BulkChanges += CallbookLogSync::FillManagersFromAmgr(logs_, log.LogFileName);
    if (settings_.Kind == MaintenanceKind::FromCallbook)
        counts_.BulkChanges +=
            CallbookLogSync::FillFromCallbook(logs_, log.LogFileName, settings_.CallbookFields);

    // Rows are walked as they are stored; the unknown calls are listed in the log's order all the same.
    LogRowBatches batches(logs_, log.LogFileName, LogRowBatches::Order::Key);
    const std::size_t firstError = errors_.Size();
    LogRowUpdater updater(logs_, log.LogFileName);
    const int total = static_cast<int>(batches.RowCount());
    int position = 0;
    // While one batch is written, the workers look up the next one.
    Batch current;
    Batch next;
    QFuture<void> lookingUp;
    // However the walk ends, no worker still holds a batch of this log.
    const auto stopWorkers = qScopeGuard([territories] {
        if (territories)
            territories->Stop();
    });
    bool more = ReadBatch(batches, log, current);
    if (more && territories)
        lookingUp = territories->Start(current.Rows, current.Listed);
    while (more && !aborted_) {
        const bool nextRead = ReadBatch(batches, log, next);
        if (territories) {
            progress_.WaitFor(lookingUp);
            if (nextRead)
                lookingUp = territories->Start(next.Rows, next.Listed);
        }
        WriteBatch(current, updater, total, position);
        std::swap(current, next);
        more = nextRead;
    }
    errors_.SortInLogOrderFrom(firstError);
}

bool LogMaintenanceRun::ReadBatch(LogRowBatches& batches, const LogSetMember& log, Batch& batch) {
    if (!batches.NextBatch(settings_.BatchSize, batch.Rows))
        return false;
    batch.Before = batch.Rows;
    batch.Listed.assign(batch.Rows.size(), 0);
    for (QsoRecord& qso : batch.Rows)
        normalizer_.Apply(qso, log.QSLInfo);
    return true;
}

void LogMaintenanceRun::WriteBatch(Batch& batch, LogRowUpdater& updater, int total, int& position) {
    const int interval = std::max(settings_.ProgressInterval, 1);
    SqlTransaction transaction(logs_);
    for (std::size_t i = 0; i < batch.Rows.size(); ++i) {
        if (abortRequested_) {
            abortRequested_ = false;
            aborted_ = true;
            break;
        }
        QsoRecord& qso = batch.Rows[i];
        ++position;
        if (position == 1 || position % interval == 0 || position == total)
            progress_.Progress(total, position);
        ++counts_.RowsRead;
        ApplyKind(qso);
        if (batch.Listed[i])
            errors_.Add(qso);
        if (updater.Stage(batch.Before[i], qso))
            ++counts_.RowsWritten;
    }
    updater.Flush();
    transaction.Commit();
}

void LogMaintenanceRun::ApplyKind(QsoRecord& qso) {
    const LogColumnFit& fit = LogColumnFit::Log();
    switch (settings_.Kind) {
    case MaintenanceKind::RdaDistricts:
        if (qso.State.trimmed().size() < 5 && IsRdaTerritory(qso.DXCCPrefix)) {
            if (const auto district = settings_.Districts.Value(qso.CallSign))
                qso.State = fit.Fit(fit.State, *district);
        }
        break;
    case MaintenanceKind::StatesFromFile:
        if (const auto state = settings_.Districts.Value(qso.CallSign))
            qso.State = fit.Fit(fit.State, *state);
        break;
    default:
        break;
    }
}
