/*
 * Sets the sent flag on the keyed contacts through one bulk update inside a transaction, with the
 * log events flushed separately once that transaction is over.
 */
#include "logbook/services/lotw/LotwSentMarks.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/CurrentLogEvents.h"
#include "data/TAdm.h"
#include "data/log/DeferredLogEvents.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlTransaction.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype kMarkProgressRows = 1000;

} // namespace

int MarkSentToLotw(TAdm& adm, const QList<qint64>& keys, ProgressSink& progress) {
    CurrentLogEvents bookkeeping(adm);
    DeferredLogEvents events(&bookkeeping);
    LogTableWriter writer(adm.LogWorkQuery(), adm.CurrentLog.LogFileName.trimmed(), &events);
    int marked = 0;
    {
        SqlTransaction transaction(adm.LogWorkQuery());
        LogBulkUpdate update(adm.LogWorkQuery(), writer);
        const int steps = int(std::min<qsizetype>(keys.size(), std::numeric_limits<int>::max()));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i % kMarkProgressRows == 0)
                progress.Progress(steps, int(i * steps / keys.size()));
            const std::optional<QsoRecord> stored = update.Read(keys.at(i));
            // A key with no stored row, or a contact already marked, is skipped and not counted,
            // so the result can be smaller than the number of keys.
            if (!stored || stored->LoTWSent)
                continue;
            QsoRecord row = *stored;
            row.LoTWSent = true;
            update.Prepare(row);
            update.Stage(*stored, row);
            ++marked;
        }
        update.Flush();
        update.Done();
        transaction.Commit();
    }
    // Runs after the commit and outside the transaction's scope; a write that throws leaves the
    // function before this line, so no flush follows a failed update.
    events.Flush();
    return marked;
}
