#include "logbook/services/ConfirmationApply.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/CurrentLogEvents.h"
#include "data/LogChangeEvents.h"
#include "core/adif/AdifSubmodes.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/DeferredLogEvents.h"
#include "data/log/LogBulkUpdate.h"
#include "data/log/LogSetMembers.h"
#include "data/log/LogTableName.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlStatement.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/formats/adif/AdifColumnMap.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

namespace {

struct ConfirmationTarget {
    int Log = 0; // index into the log set
    qint64 Key = 0;
    int Record = 0;
};

// The QSOs of one log with a given Call, found on the log's index of Call.
class CallRows {
public:
    CallRows(const SqlExecutor& logs, const QString& table)
        : table_(table),
          select_(logs, QStringLiteral("SELECT \"UnUsedIndex\", \"QSOBand\", \"QSODate\", \"QSOMode\", "
                                       "\"LoTWRec\", \"QSLReceQSLcc\" FROM %1 WHERE \"Call\" = ?1")
                            .arg(LogTableName::Checked(logs, table))) {}

    QString Table() const { return table_; }
    SqlStatement& Select() { return select_; }

private:
    QString table_;
    SqlStatement select_;
};

struct ConfirmationLogWrite {
    std::unique_ptr<LogTableEvents> Bookkeeping;
    std::unique_ptr<DeferredLogEvents> Events;
    std::unique_ptr<LogTableWriter> Writer;
    bool Changed = false;
};

QString ZonePadded(const QString& zone) {
    return zone.isEmpty() ? zone : zone.rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString ConfirmationApply::LoggedMode(const QString& reportedMode, const QHash<QString, QString>& modeOfAdif) {
    return modeOfAdif.value(reportedMode.toUpper(), reportedMode);
}

bool ConfirmationApply::Confirm(QsoRecord& qso, const ConfirmationRecord& record, ConfirmationSource source) {
    if (source == ConfirmationSource::Eqsl) {
        if (qso.QSLReceQSLcc)
            return false;
        qso.QSLReceQSLcc = true;
        return true;
    }
    if (qso.LoTWRec || record.QslrDate.size() != 8)
        return false;
    const QDate received = QDate::fromString(record.QslrDate, QStringLiteral("yyyyMMdd"));
    if (!received.isValid())
        return false;
    qso.LoTWRec = true;
    qso.LoTWSent = true;
    qso.LoTWRecDate = received;
    const auto take = [](QString& column, const QString& value) {
        if (!value.isEmpty())
            column = value;
    };
    take(qso.Grid, record.GridSquare);
    take(qso.CQZone, ZonePadded(record.Cqz));
    take(qso.ITUZone, ZonePadded(record.Ituz));
    take(qso.State, record.State);
    take(qso.State4, AdifColumnMap::CountyText(record.Cnty));
    take(qso.Continent, record.Cont);
    take(qso.IOTA, record.Iota);
    return true;
}

ConfirmationApply::Result ConfirmationApply::Run(const QList<ConfirmationRecord>& records,
                                                 ConfirmationSource source) {
    qsizetype at = 0;
    Result result = Apply(
        [&](ConfirmationRecord& record) {
            if (at == records.size())
                return false;
            record = records.at(at++);
            return true;
        },
        [&] { return std::pair<qint64, qint64>(at, records.size()); }, source);
    result.Records = int(records.size());
    return result;
}

ConfirmationApply::Result ConfirmationApply::Run(ConfirmationStream& stream, ConfirmationSource source) {
    return Apply([&](ConfirmationRecord& record) { return stream.Next(record); },
                 [&] { return std::pair<qint64, qint64>(stream.BytesRead(), stream.TotalBytes()); }, source);
}

ConfirmationApply::Result ConfirmationApply::Apply(const std::function<bool(ConfirmationRecord&)>& nextRecord,
                                                   const std::function<std::pair<qint64, qint64>()>& place,
                                                   ConfirmationSource source) {
    Result result;
    const SqlExecutor& logs = adm_.LogWorkQuery();
    const QString current = adm_.CurrentLog.LogFileName.trimmed();

    std::vector<std::unique_ptr<CallRows>> set;
    for (const LogSetMember& member : LogSetMembers::Of(logs, current))
        set.push_back(std::make_unique<CallRows>(logs, member.LogFileName));

    // Whether a QSO logged in one mode is the one a report names: the logged
    // name holds the reported one (PSK31 for PSK), or our files wrote the
    // logged mode as that ADIF group (GMSK31 as PSK). The group is worked out
    // once per logged mode: a report matches many rows.
    QHash<QString, QString> writtenGroup;
    const auto modeMatches = [&writtenGroup](const QString& logged, const QString& reported) {
        if (logged.contains(reported))
            return true;
        auto group = writtenGroup.constFind(logged);
        if (group == writtenGroup.cend()) {
            const AdifSubmodes::Pair written = AdifSubmodes::Written(logged);
            group = writtenGroup.insert(logged, written.Logged.isEmpty() ? QString() : written.Mode);
        }
        return !group->isEmpty() && group->compare(reported, Qt::CaseInsensitive) == 0;
    };

    QHash<QString, QString> modeOfAdif;
    for (const ModeTable::Entry& mode : ModeTable::AllModes(logs)) {
        const QString adif = mode.ModeAdif.trimmed().toUpper();
        if (!adif.isEmpty() && !modeOfAdif.contains(adif))
            modeOfAdif.insert(adif, mode.Mode.trimmed());
    }

    // The records are matched a batch at a time and the batch's marks written
    // before the next is read, all in one transaction: only the records of a
    // batch that confirm something are held, without their text.
    std::vector<ConfirmationTarget> targets;
    std::vector<ConfirmationRecord> confirming;
    QSet<QPair<int, qint64>> seen;
    std::map<int, ConfirmationLogWrite> writes;
    SqlTransaction transaction(logs);
    const auto writeBatch = [&] {
        std::stable_sort(targets.begin(), targets.end(),
                         [](const ConfirmationTarget& a, const ConfirmationTarget& b) { return a.Log < b.Log; });
        std::size_t next = 0;
        while (next < targets.size()) {
            const int log = targets[next].Log;
            ConfirmationLogWrite& write = writes[log];
            if (!write.Writer) {
                const QString table = set[log]->Table();
                if (table == current)
                    write.Bookkeeping = std::make_unique<CurrentLogEvents>(adm_);
                else
                    write.Bookkeeping = std::make_unique<LogChangeEvents>(adm_, table);
                write.Events = std::make_unique<DeferredLogEvents>(write.Bookkeeping.get());
                write.Writer = std::make_unique<LogTableWriter>(logs, table, write.Events.get());
            }
            LogBulkUpdate update(logs, *write.Writer);
            for (; next < targets.size() && targets[next].Log == log; ++next) {
                const ConfirmationRecord& confirmation = confirming.at(std::size_t(targets[next].Record));
                const std::optional<QsoRecord> stored = update.Read(targets[next].Key);
                if (!stored)
                    continue;
                QsoRecord row = *stored;
                if (!Confirm(row, confirmation, source))
                    continue;
                try {
                    update.Prepare(row);
                    update.Stage(*stored, row);
                    write.Changed = true;
                    ++result.Confirmed;
                } catch (const DatabaseError& error) {
                    result.Errors << QStringLiteral("<Not stored %1:0>").arg(error.Message()) + confirmation.Text;
                }
            }
            update.Flush();
        }
        // The rows written are now confirmed in the log: later records find them done.
        targets.clear();
        confirming.clear();
        seen.clear();
    };
    abortRequested_ = false;
    ConfirmationRecord record;
    for (int i = 0;; ++i) {
        if (abortRequested_) {
            abortRequested_ = false;
            result.Aborted = true;
            break;
        }
        if (!nextRecord(record))
            break;
        if (i % std::max(ProgressInterval, 1) == 0) {
            const auto [done, total] = place();
            if (total <= std::numeric_limits<int>::max())
                progress_.Progress(int(total), int(done));
            else
                progress_.Progress(1000, int(done * 1000 / total));
        }
        if (i > 0 && i % std::max(BatchRecords, 1) == 0)
            writeBatch();
        result.Processed = i + 1;
        QString base = record.Call;
        ExtractBaseCallsign(base);
        const QString mode = LoggedMode(record.Mode, modeOfAdif);
        const QDate date = QDate::fromString(record.QsoDate, QStringLiteral("yyyyMMdd"));
        const bool complete = !record.Band.isEmpty() && !mode.isEmpty() && date.isValid();
        bool anyCall = false;
        bool matched = false;
        bool kept = false;
        for (int log = 0; log < int(set.size()); ++log) {
            SqlStatement& select = set[log]->Select();
            select.BindText(1, base);
            while (select.Next()) {
                anyCall = true;
                if (!complete || select.Date(2) != date || !modeMatches(select.Text(3), mode) ||
                    FrequencyToBandName(select.Text(1)).toUpper() != record.Band)
                    continue;
                matched = true;
                const bool done = source == ConfirmationSource::Lotw ? select.Int(4) != 0 : select.Int(5) != 0;
                const qint64 key = select.Int(0);
                if (!done && !seen.contains({log, key})) {
                    seen.insert({log, key});
                    if (!kept) {
                        kept = true;
                        confirming.push_back(record);
                        confirming.back().Text = QStringLiteral("<CALL:%1>%2 <BAND:%3>%4 <QSO_DATE:%5>%6 <EOR>")
                                                     .arg(record.Call.size())
                                                     .arg(record.Call)
                                                     .arg(record.Band.size())
                                                     .arg(record.Band)
                                                     .arg(record.QsoDate.size())
                                                     .arg(record.QsoDate);
                    }
                    targets.push_back({log, key, int(confirming.size()) - 1});
                }
            }
            select.Reset();
        }
        if (!anyCall)
            result.Errors << QStringLiteral("<Not found %1:0>").arg(base) + record.Text;
        else if (!matched)
            result.Errors << QStringLiteral("<Error in %1 or %2 or %3 :0>").arg(record.Band, record.Mode, record.QsoDate) +
                                 record.Text;
    }
    result.Records = result.Processed;
    writeBatch();
    // Whoever shows a log hears once that it was rewritten.
    for (auto& [log, write] : writes)
        if (write.Changed)
            write.Writer->AnnounceBulkUpdate();
    transaction.Commit();
    for (auto& [log, write] : writes)
        write.Events->Flush();
    return result;
}
