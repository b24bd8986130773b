#include "logbook/services/lotw/LotwSentMarks.h"

#include "core/QsoRecord.h"
#include "data/CurrentLogEvents.h"
#include "data/TAdm.h"
#include "data/log/DeferredLogEvents.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlTransaction.h"

int MarkSentToLotw(TAdm& adm, const QList<qint64>& keys) {
    CurrentLogEvents bookkeeping(adm);
    DeferredLogEvents events(&bookkeeping);
    LogTableWriter writer(adm.LogWorkQuery(), adm.CurrentLog.LogFileName.trimmed(), &events);
    int marked = 0;
    {
        SqlTransaction transaction(adm.LogWorkQuery());
        LogBulkUpdate update(adm.LogWorkQuery(), writer);
        for (const qint64 key : keys) {
            const std::optional<QsoRecord> stored = update.Read(key);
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
    events.Flush();
    return marked;
}
