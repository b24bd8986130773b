#include "logbook/edit/GlobalEditRun.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"

#include <QStringList>
#include <algorithm>

GlobalEditRun::GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                             bool& abortRequested)
    : logs_(logs), writer_(writer), progress_(progress), abortRequested_(abortRequested) {}

void GlobalEditRun::Run(const QsoGlobalEdit& edit, const QList<qint64>& keys) {
    changed_.clear();
    failures_.clear();
    aborted_ = false;
    // An Esc left over from before this run does not stop it.
    abortRequested_ = false;
    const int total = int(keys.size());
    const int interval = std::max(ProgressInterval, 1);
    const int batch = std::max(BatchSize, 1);
    int position = 0;
    while (position < total && !aborted_) {
        SqlTransaction transaction(logs_);
        QList<qint64> done;
        for (int end = std::min(position + batch, total); position < end; ++position) {
            if (abortRequested_) {
                abortRequested_ = false;
                aborted_ = true;
                break;
            }
            if (position == 0 || (position + 1) % interval == 0 || position + 1 == total)
                progress_.Progress(total, position + 1);
            const qint64 key = keys.at(position);
            std::optional<QsoRecord> row;
            try {
                row = writer_.Read(key);
                if (!row)
                    continue;
                edit.ApplyTo(*row);
                writer_.Update(*row);
                done << key;
            } catch (const DatabaseError& error) {
                failures_.append({key, row ? row->CallSign : QString(), error.Message()});
            }
        }
        transaction.Commit();
        changed_ << done;
    }
}

QString GlobalEditRun::FailureReport() const {
    QStringList lines;
    for (const Failure& failure : failures_)
        lines
            << QStringLiteral("%1 (QSO %2): %3").arg(failure.CallSign).arg(failure.Key).arg(failure.Message);
    return lines.join(QLatin1Char('\n'));
}
