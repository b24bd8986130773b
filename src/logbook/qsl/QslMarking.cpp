#include "logbook/qsl/QslMarking.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/CurrentLogEvents.h"
#include "data/LogChangeEvents.h"
#include "data/TAdm.h"
#include "data/log/DeferredLogEvents.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogRowBatches.h"
#include "data/log/LogTableName.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/edit/BulkRunSteps.h"

#include <map>
#include <memory>

namespace {

void MarkReceived(QsoRecord& qso, const QDate& today) {
    qso.QSLRec = true;
    qso.QSLRecDate = today;
}

// One writer per log reached, its events held until the commit: the current
// log's bookkeeping, or only the announcement for another log of the list.
struct LogWrite {
    std::unique_ptr<LogTableEvents> Bookkeeping;
    std::unique_ptr<DeferredLogEvents> Events;
    std::unique_ptr<LogTableWriter> Writer;
};

} // namespace

bool QslMarking::Apply(QslMark mark, QsoRecord& qso, const QDate& today, const InfoTexts& info) {
    switch (mark) {
    case QslMark::MarkThisQso:
        qso.Marker = 1;
        break;
    case QslMark::QslInfo:
        qso.QSLInfo = info.Info;
        qso.QSLManager = info.Via;
        break;
    case QslMark::Received:
        MarkReceived(qso, today);
        break;
    case QslMark::ReceivedQueued:
        MarkReceived(qso, today);
        qso.QSLSentAdv = QStringLiteral("Q");
        break;
    case QslMark::Sent:
        qso.QSLSentDate = today;
        qso.QSLSentAdv = QStringLiteral("T");
        break;
    case QslMark::Queued:
        qso.QSLSentAdv = QStringLiteral("Q");
        break;
    case QslMark::WasntSent:
        qso.QSLSentDate = QDate();
        qso.QSLSentAdv = QStringLiteral("F");
        break;
    case QslMark::DoNotSend:
        qso.QSLSentAdv = QStringLiteral("N");
        break;
    case QslMark::Printed:
        qso.QSLSentAdv = QStringLiteral("P");
        break;
    case QslMark::ReceivedViaBureau:
        qso.QSL_RCVD_VIA = QStringLiteral("B");
        break;
    case QslMark::ReceivedViaDirect:
        qso.QSL_RCVD_VIA = QStringLiteral("D");
        break;
    case QslMark::ReceivedViaElectronic:
        qso.QSL_RCVD_VIA = QStringLiteral("E");
        break;
    case QslMark::ReceivedViaManager:
        qso.QSL_RCVD_VIA = QStringLiteral("M");
        break;
    case QslMark::ReceivedViaGlobalQsl:
        qso.QSL_RCVD_VIA = QStringLiteral("G");
        break;
    case QslMark::SentViaBureau:
        qso.QSL_SENT_VIA = QStringLiteral("B");
        break;
    case QslMark::SentViaDirect:
        qso.QSL_SENT_VIA = QStringLiteral("D");
        break;
    case QslMark::SentViaElectronic:
        qso.QSL_SENT_VIA = QStringLiteral("E");
        break;
    case QslMark::SentViaManager:
        qso.QSL_SENT_VIA = QStringLiteral("M");
        break;
    case QslMark::SentViaGlobalQsl:
        qso.QSL_SENT_VIA = QStringLiteral("G");
        break;
    case QslMark::DeleteRecord:
        return false;
    }
    // The card counts as sent exactly while its state is "T".
    qso.QSLSent = qso.QSLSentAdv == QLatin1String("T");
    return true;
}

int QslMarking::Run(QslMark mark, const QList<QslMarkTarget>& targets, const QDate& today, const InfoTexts& info) {
    aborted_ = false;
    std::map<QString, LogWrite> writes;
    const auto writerOf = [this, &writes](const QString& table) -> LogTableWriter& {
        LogWrite& write = writes[table];
        if (!write.Writer) {
            if (table == adm_.CurrentLog.LogFileName.trimmed()) {
                write.Bookkeeping = std::make_unique<CurrentLogEvents>(adm_);
            } else {
                LogTableName::Checked(adm_.LogWorkQuery(), table);
                write.Bookkeeping = std::make_unique<LogChangeEvents>(adm_, table);
            }
            write.Events = std::make_unique<DeferredLogEvents>(write.Bookkeeping.get());
            write.Writer = std::make_unique<LogTableWriter>(adm_.LogWorkQuery(), table, write.Events.get());
        }
        return *write.Writer;
    };
    int done = 0;
    int position = 0;
    const int total = int(targets.size());
    BulkRunSteps steps(progress_, abortRequested_, total, ProgressInterval);
    // A large selection reaches most pages of the table and its indexes, read
    // and then written in one transaction.
    const LargerPageCache cache(adm_.LogWorkQuery());
    SqlTransaction transaction(adm_.LogWorkQuery());
    // The targets of the previous-contacts grid may lie in several logs: each
    // stretch of targets in one log is marked together, its rows read a batch
    // at a time in key order.
    for (int from = 0; from < total && !aborted_;) {
        const QString table = targets.at(from).Table.trimmed();
        int to = from + 1;
        while (to < total && targets.at(to).Table.trimmed() == table)
            ++to;
        LogTableWriter& writer = writerOf(table);
        if (mark == QslMark::DeleteRecord) {
            for (int i = from; i < to; ++i) {
                if (!steps.Step(position++)) {
                    aborted_ = true;
                    break;
                }
                const qint64 key = targets.at(i).Key;
                if (!writer.Read(key))
                    continue;
                writer.Delete(key);
                ++done;
            }
            from = to;
            continue;
        }
        std::vector<qint64> keys;
        keys.reserve(std::size_t(to - from));
        for (int i = from; i < to; ++i)
            keys.push_back(targets.at(i).Key);
        LogBulkUpdate update(adm_.LogWorkQuery(), writer);
        LogRowBatches batches(adm_.LogWorkQuery(), table, std::move(keys));
        std::vector<QsoRecord> rows;
        while (!aborted_ && batches.NextBatch(ReadEvery, rows)) {
            for (const QsoRecord& stored : rows) {
                if (!steps.Step(position++)) {
                    aborted_ = true;
                    break;
                }
                QsoRecord row = stored;
                Apply(mark, row, today, info);
                update.Prepare(row);
                update.Stage(stored, row);
                ++done;
            }
        }
        update.Flush();
        update.Done(); // held by the deferred events until the commit
        from = to;
    }
    transaction.Commit();
    for (auto& [table, write] : writes)
        write.Events->Flush();
    return done;
}
