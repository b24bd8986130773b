#include "logbook/edit/GlobalEditRun.h"

#include "core/QsoRecord.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/edit/BulkRunSteps.h"

#include <QStringList>
#include <algorithm>

GlobalEditRun::GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                             bool& abortRequested)
    : logs_(logs), writer_(writer), progress_(progress), abortRequested_(abortRequested) {}

void GlobalEditRun::Run(const QsoGlobalEdit& edit, const QList<qint64>& keys) {
    changed_.clear();
    failures_.clear();
    aborted_ = false;
    // In key order each page of the table is written once.
    QList<qint64> ordered = keys;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    const int total = int(ordered.size());
    BulkRunSteps steps(progress_, abortRequested_, total, ProgressInterval);
    LogBulkUpdate update(logs_, writer_);
    update.FlushEvery = FlushEvery;
    QList<qint64> changed;
    SqlTransaction transaction(logs_);
    for (int position = 0; position < total; ++position) {
        if (!steps.Step(position)) {
            aborted_ = true;
            return; // the transaction is rolled back
        }
        const qint64 key = ordered.at(position);
        const std::optional<QsoRecord> stored = update.Read(key);
        if (!stored)
            continue;
        QsoRecord row = *stored;
        try {
            edit.ApplyTo(row);
            update.Prepare(row);
        } catch (const DatabaseError& error) {
            failures_.append({key, stored->CallSign, error.Message()});
            continue;
        }
        update.Stage(*stored, row);
        changed << key;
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
