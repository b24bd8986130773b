/*
 * Walks each log of the set in batches, works out the new column values on worker threads and
 * writes the changed rows on the calling thread. For each log RunLog first does the bulk fills,
 * then alternates between two batches: while WriteBatch stores one, the task begun by StartBatch
 * reads and prepares the other, and FinishBatch waits for it. Progress, counters, the error list
 * and the abort flag are handled on the calling thread; workers touch the rows of their own
 * stretch.
 */
#include "logbook/maintenance/LogMaintenanceRun.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/CallbookLogSync.h"
#include "data/log/LogRowBatches.h"
#include "data/log/LogRowUpdater.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/LogbookLogging.h"
#include "logbook/maintenance/BatchRowWorkers.h"
#include "logbook/maintenance/LogColumnFit.h"

#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The whole prefix must match, including case.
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
    // Look-ups are made once and serve all logs of the run. Kinds other than Territory get empty
    // ones, which PrepareRow does not use.
    BatchRowWorkers workers(settings_.Kind == MaintenanceKind::Territory ? territory_
                                                                         : TerritoryLookupMaker(),
                            settings_.Threads);
    // One thread, so two preparations cannot overlap; the workers take one call at a time.
    // Declared after workers, the pool is destroyed first and waits for its task while they still
    // exist.
    QThreadPool reader;
    reader.setMaxThreadCount(1);
    for (const LogSetMember& log : logSet_) {
        RunLog(log, workers, reader);
        if (aborted_)
            break;
    }
}

void LogMaintenanceRun::RunLog(const LogSetMember& log, BatchRowWorkers& workers, QThreadPool& reader) {
    // The bulk fills come before the row walk, so the walk reads the filled values and normalises
    // them too.
    if (settings_.Kind == MaintenanceKind::QslManagers)
        counts_.BulkChanges += CallbookLogSync::FillManagersFromAmgr(logs_, log.LogFileName);
    if (settings_.Kind == MaintenanceKind::FromCallbook)
        counts_.BulkChanges +=
            CallbookLogSync::FillFromCallbook(logs_, log.LogFileName, settings_.CallbookFields);

    // Rows are walked as they are stored; the unknown calls are listed in the log's order all the same.
    LogRowBatches batches(logs_, log.LogFileName, LogRowBatches::Order::Key,
                          settings_.ReadBeside ? LogRowBatches::Reading::OwnConnectionIfPossible
                                               : LogRowBatches::Reading::OnLogs,
                          workers.Threads());
    // The error list runs on over all logs; this index marks where the current log's part begins,
    // so sorting leaves the earlier logs' part alone.
    const std::size_t firstError = errors_.Size();
    LogRowUpdater updater(logs_, log.LogFileName);
    const int total = static_cast<int>(batches.RowCount());
    int position = 0;
    // While one batch is written, the next one is read and prepared.
    Batch current;
    Batch next;
    QFuture<void> preparing;
    // The guard of the previous log left the stop request set, and with it the workers would skip
    // their rows.
    workers.Resume();
    // However the walk ends, no thread still works on a batch of this log.
    const auto stopPreparing = qScopeGuard([&workers, &preparing] {
        workers.RequestStop();
        preparing.waitForFinished();
    });
    // One transaction for the whole log: committing batch by batch wrote the
    // pages of the log's indexes again at every commit.
    SqlTransaction transaction(logs_);
    try {
        preparing = StartBatch(batches, log, workers, reader, current);
        // The first batch has nothing to be written beside it, so it is waited for at once.
        FinishBatch(preparing, current);
        while (current.Read && !aborted_) {
            preparing = StartBatch(batches, log, workers, reader, next);
            WriteBatch(current, updater, total, position);
            // The batch being prepared is given up and the guard ends its work; the commit below
            // still keeps the rows written before the abort.
            if (aborted_)
                break;
            FinishBatch(preparing, next);
            // The task holds a reference to its batch, so the swap has to come after FinishBatch.
            std::swap(current, next);
        }
    } catch (...) {
        // Rows written before the error keep their changes.
        errors_.SortInLogOrderFrom(firstError);
        KeepWritten(transaction);
        throw;
    }
    transaction.Commit();
    errors_.SortInLogOrderFrom(firstError);
}

// Called while another error is being handled. A commit that fails with a DatabaseError is logged
// and not thrown, so the first error is the one that reaches the caller.
void LogMaintenanceRun::KeepWritten(SqlTransaction& transaction) const {
    // An engine that rolled the transaction back itself (a full disk) left nothing to keep.
    if (!logs_.InTransaction())
        return;
    try {
        transaction.Commit();
    } catch (const DatabaseError& error) {
        qCWarning(lcLogbook, "Keeping the rows written before the error failed: %s",
                  qUtf8Printable(error.Message()));
    }
}

// Rows are read in one of three places: on this thread before the task starts, on the reader
// thread, or on the workers when there is one reader for each of them. The batch must stay where
// it is until the future has finished.
QFuture<void> LogMaintenanceRun::StartBatch(LogRowBatches& batches, const LogSetMember& log,
                                            BatchRowWorkers& workers, QThreadPool& reader, Batch& batch) {
    batch.Failure = nullptr;
    // Rows read on the connection this thread writes on must be read here.
    const bool readHere = !batches.OwnConnection();
    if (readHere)
        batch.Read = batches.NextBatch(settings_.BatchSize, batch.Before);
    return QtConcurrent::run(&reader, [this, &batches, &log, &workers, &batch, readHere] {
        try {
            if (batches.Readers() == workers.Threads()) {
                ReadAndPrepareOnWorkers(batches, log, workers, batch);
                return;
            }
            if (!readHere)
                batch.Read = batches.NextBatch(settings_.BatchSize, batch.Before);
            if (!batch.Read)
                return;
            const std::size_t count = batch.Before.size();
            batch.Rows.resize(count);
            // Batches are reused, so the flags are reset here; the rows themselves are overwritten
            // by PrepareRow.
            batch.Changed.assign(count, 0);
            batch.Listed.assign(count, 0);
            workers.Run(count, [this, &log, &batch](const TerritoryLookupFunction& lookup, std::size_t i) {
                PrepareRow(lookup, log.QSLInfo, batch, i);
            });
        } catch (...) {
            // Kept for FinishBatch to rethrow on the calling thread. Leaving the task as an
            // exception, it would come out of the guard's wait as well.
            batch.Failure = std::current_exception();
        }
    });
}

void LogMaintenanceRun::ReadAndPrepareOnWorkers(LogRowBatches& batches, const LogSetMember& log,
                                                BatchRowWorkers& workers, Batch& batch) const {
    std::size_t from = 0;
    std::size_t to = 0;
    // Claim hands out a range of positions, to excluded, and the workers fetch the rows
    // themselves.
    batch.Read = batches.Claim(settings_.BatchSize, from, to);
    if (!batch.Read)
        return;
    const std::size_t count = to - from;
    batch.Before.resize(count);
    batch.Rows.resize(count);
    batch.Changed.assign(count, 0);
    batch.Listed.assign(count, 0);
    batch.Found.assign(count, 0);
    workers.RunStretches(
        count, [&](const TerritoryLookupFunction& lookup, int lane, std::size_t begin, std::size_t end) {
            // If 1000 rows are claimed from 4000 on and there are four lanes, lane 1 has 250 to
            // 500: it reads positions 4250 to 4499 into Before[250] onwards.
            batches.ReadStretch(lane, from + begin, from + end, &batch.Before[begin], &batch.Found[begin]);
            for (std::size_t i = begin; i < end && !workers.StopRequested(); ++i) {
                if (batch.Found[i])
                    PrepareRow(lookup, log.QSLInfo, batch, i);
            }
        });
    // A row deleted since the keys were read is left out.
    if (std::find(batch.Found.cbegin(), batch.Found.cend(), 0) == batch.Found.cend())
        return;
    // Closes the gaps in place and keeps the order: with Found 1, 0, 1 the third row moves to slot
    // 1 and kept ends at 2. Before, Rows, Changed and Listed must move together, as WriteBatch
    // uses one index for all four.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!batch.Found[i])
            continue;
        batch.Before[kept] = std::move(batch.Before[i]);
        batch.Rows[kept] = std::move(batch.Rows[i]);
        batch.Changed[kept] = batch.Changed[i];
        batch.Listed[kept] = batch.Listed[i];
        ++kept;
    }
    batch.Before.resize(kept);
    batch.Rows.resize(kept);
    batch.Changed.resize(kept);
    batch.Listed.resize(kept);
}

void LogMaintenanceRun::FinishBatch(const QFuture<void>& preparing, const Batch& batch) {
    progress_.WaitFor(preparing);
    // Looked at after the wait, because the task may set it up to its very end.
    if (batch.Failure)
        std::rethrow_exception(batch.Failure);
}

// Runs on a worker thread and writes to slot i alone. Before[i] stays as read, because the changed
// columns are found by comparing with it and WriteBatch takes the key from it.
void LogMaintenanceRun::PrepareRow(const TerritoryLookupFunction& lookup, const QString& logQslInfo,
                                   Batch& batch, std::size_t i) const {
    QsoRecord& qso = batch.Rows[i];
    qso = batch.Before[i];
    normalizer_.Apply(qso, logQslInfo);
    if (settings_.Kind == MaintenanceKind::Territory)
        batch.Listed[i] = BatchRowWorkers::ApplyTerritory(lookup, qso) ? 1 : 0;
    ApplyKind(qso);
    // Compared last, so changes from normalising, from the territory and from the lists are all
    // included.
    batch.Changed[i] = LogRowUpdater::ChangedColumns(batch.Before[i], qso);
}

void LogMaintenanceRun::WriteBatch(const Batch& batch, LogRowUpdater& updater, int total, int& position) {
    // Keeps the remainder below from dividing by zero.
    const int interval = std::max(settings_.ProgressInterval, 1);
    for (std::size_t i = 0; i < batch.Rows.size(); ++i) {
        // The request is used up here and remembered in aborted_, which ends both the batch loop
        // and the loop over the logs.
        if (abortRequested_) {
            abortRequested_ = false;
            aborted_ = true;
            break;
        }
        const QsoRecord& qso = batch.Rows[i];
        ++position;
        // With 250 rows and an interval of 100, progress is reported at 1, 100, 200 and 250. The
        // position runs on from batch to batch.
        if (position == 1 || position % interval == 0 || position == total)
            progress_.Progress(total, position);
        ++counts_.RowsRead;
        if (batch.Listed[i])
            errors_.Add(qso);
        if (updater.Stage(batch.Before[i].UnUsedIndex, qso, batch.Changed[i]))
            ++counts_.RowsWritten;
    }
    // Reached after an abort too, so rows already staged are not left behind.
    updater.Flush();
}

void LogMaintenanceRun::ApplyKind(QsoRecord& qso) const {
    const LogColumnFit& fit = LogColumnFit::Log();
    switch (settings_.Kind) {
    case MaintenanceKind::RdaDistricts:
        // "LO" is replaced, while a five-character state such as "LO-01" is kept. A call that is
        // not in the list keeps its state as well.
        if (qso.State.trimmed().size() < 5 && IsRdaTerritory(qso.DXCCPrefix)) {
            if (const auto district = settings_.Districts.Value(qso.CallSign))
                qso.State = fit.Fit(fit.State, *district);
        }
        break;
    case MaintenanceKind::StatesFromFile:
        // Unlike the district run, this replaces a state of whatever length.
        if (const auto state = settings_.Districts.Value(qso.CallSign))
            qso.State = fit.Fit(fit.State, *state);
        break;
    // The other kinds did their own work in RunLog or PrepareRow, or ask for normalising alone.
    default:
        break;
    }
}
