#include "logbook/edit/GlobalEditRun.h"

#include "core/QsoRecord.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogRowBatches.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/edit/BulkRunSteps.h"
#include "logbook/edit/LogRowReadAhead.h"

#include <QStringList>

GlobalEditRun::GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                             bool& abortRequested)
    : logs_(logs), writer_(writer), progress_(progress), abortRequested_(abortRequested) {}

void GlobalEditRun::Run(const QsoGlobalEdit& edit, const QList<qint64>& keys) {
    changed_.clear();
    failures_.clear();
    aborted_ = false;
    // In key order each page of the table is written once, and the rows are
    // read a batch at a time (a key no longer in the log is passed over).
    // The next batch is read on a connection of its own while this one is written.
    LogRowBatches batches(logs_, writer_.Table(), std::vector<qint64>(keys.cbegin(), keys.cend()),
                          LogRowBatches::Reading::OwnConnectionIfPossible);
    const int total = int(batches.RowCount());
    BulkRunSteps steps(progress_, abortRequested_, total, ProgressInterval);
    LogBulkUpdate update(logs_, writer_);
    update.FlushEvery = FlushEvery;
    QList<qint64> changed;
    // A large selection reaches most pages of the table and its indexes, read
    // and then written in one transaction.
    const LargerPageCache cache(logs_);
    SqlTransaction transaction(logs_);
    LogRowReadAhead reading(batches, ReadEvery, progress_);
    std::vector<QsoRecord> stored;
    for (int first = 0; reading.Next(stored); first += ReadEvery) {
        int position = first;
        for (const QsoRecord& before : stored) {
            if (!steps.Step(position++)) {
                aborted_ = true;
                return; // the transaction is rolled back
            }
            QsoRecord row = before;
            try {
                edit.ApplyTo(row);
                update.Prepare(row);
            } catch (const DatabaseError& error) {
                failures_.append({before.UnUsedIndex, before.CallSign, error.Message()});
                continue;
            }
            update.Stage(before, row);
            changed << before.UnUsedIndex;
        }
    }
    update.Flush();
    transaction.Commit();
    changed_ = changed;
    update.Done();
}

QString GlobalEditRun::FailureReport() const {
    QStringList lines;
    for (const Failure& failure : failures_)
        lines
            << QStringLiteral("%1 (QSO %2): %3").arg(failure.CallSign).arg(failure.Key).arg(failure.Message);
    return lines.join(QLatin1Char('\n'));
}
