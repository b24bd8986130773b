#include "logbook/edit/GlobalEditRun.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/edit/RowBatches.h"

#include <QStringList>

GlobalEditRun::GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                             bool& abortRequested)
    : logs_(logs), writer_(writer), progress_(progress), abortRequested_(abortRequested) {}

void GlobalEditRun::Run(const QsoGlobalEdit& edit, const QList<qint64>& keys) {
    changed_.clear();
    failures_.clear();
    RowBatches batches(logs_, progress_, abortRequested_);
    batches.BatchSize = BatchSize;
    batches.ProgressInterval = ProgressInterval;
    QList<qint64> done;
    const auto row = [&](int position) {
        const qint64 key = keys.at(position);
        std::optional<QsoRecord> stored;
        try {
            stored = writer_.Read(key);
            if (!stored)
                return;
            edit.ApplyTo(*stored);
            writer_.Update(*stored);
            done << key;
        } catch (const DatabaseError& error) {
            failures_.append({key, stored ? stored->CallSign : QString(), error.Message()});
        }
    };
    aborted_ = !batches.Run(int(keys.size()), row, [&] {
        changed_ << done;
        done.clear();
    });
}

QString GlobalEditRun::FailureReport() const {
    QStringList lines;
    for (const Failure& failure : failures_)
        lines
            << QStringLiteral("%1 (QSO %2): %3").arg(failure.CallSign).arg(failure.Key).arg(failure.Message);
    return lines.join(QLatin1Char('\n'));
}
