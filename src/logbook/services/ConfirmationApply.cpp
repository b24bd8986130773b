#include "logbook/services/ConfirmationApply.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "data/CurrentLogEvents.h"
#include "data/LogChangeEvents.h"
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
#include "logbook/edit/BulkRunSteps.h"

#include <QSet>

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
};

QString ZonePadded(const QString& zone) {
    return zone.isEmpty() ? zone : zone.rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString ConfirmationApply::CountyText(const QString& cnty) {
    QString text = cnty;
    text.replace(QLatin1Char(','), QLatin1Char('-'));
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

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
    take(qso.State4, CountyText(record.Cnty));
    take(qso.Continent, record.Cont);
    take(qso.IOTA, record.Iota);
    return true;
}

ConfirmationApply::Result ConfirmationApply::Run(const QList<ConfirmationRecord>& records,
                                                 ConfirmationSource source) {
    Result result;
    result.Records = int(records.size());
    const SqlExecutor& logs = adm_.LogWorkQuery();
    const QString current = adm_.CurrentLog.LogFileName.trimmed();

    std::vector<std::unique_ptr<CallRows>> set;
    for (const LogSetMember& member : LogSetMembers::Of(logs, current))
        set.push_back(std::make_unique<CallRows>(logs, member.LogFileName));

    QHash<QString, QString> modeOfAdif;
    for (const ModeTable::Entry& mode : ModeTable::AllModes(logs)) {
        const QString adif = mode.ModeAdif.trimmed().toUpper();
        if (!adif.isEmpty() && !modeOfAdif.contains(adif))
            modeOfAdif.insert(adif, mode.Mode.trimmed());
    }

    // Matching reads only; the marks follow in one transaction per log set.
    std::vector<ConfirmationTarget> targets;
    QSet<QPair<int, qint64>> seen;
    BulkRunSteps steps(progress_, abortRequested_, result.Records, ProgressInterval);
    for (int i = 0; i < result.Records; ++i) {
        if (!steps.Step(i)) {
            result.Aborted = true;
            break;
        }
        result.Processed = i + 1;
        const ConfirmationRecord& record = records.at(i);
        QString base = record.Call;
        ExtractBaseCallsign(base);
        const QString mode = LoggedMode(record.Mode, modeOfAdif);
        const QDate date = QDate::fromString(record.QsoDate, QStringLiteral("yyyyMMdd"));
        const bool complete = !record.Band.isEmpty() && !mode.isEmpty() && date.isValid();
        bool anyCall = false;
        bool matched = false;
        for (int log = 0; log < int(set.size()); ++log) {
            SqlStatement& select = set[log]->Select();
            select.BindText(1, base);
            while (select.Next()) {
                anyCall = true;
                if (!complete || select.Date(2) != date || !select.Text(3).contains(mode) ||
                    FrequencyToBandName(select.Text(1)).toUpper() != record.Band)
                    continue;
                matched = true;
                const bool done = source == ConfirmationSource::Lotw ? select.Int(4) != 0 : select.Int(5) != 0;
                const qint64 key = select.Int(0);
                if (!done && !seen.contains({log, key})) {
                    seen.insert({log, key});
                    targets.push_back({log, key, i});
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
    std::stable_sort(targets.begin(), targets.end(),
                     [](const ConfirmationTarget& a, const ConfirmationTarget& b) { return a.Log < b.Log; });

    std::map<int, ConfirmationLogWrite> writes;
    {
        SqlTransaction transaction(logs);
        std::size_t next = 0;
        while (next < targets.size()) {
            const int log = targets[next].Log;
            const QString table = set[log]->Table();
            ConfirmationLogWrite& write = writes[log];
            if (table == current)
                write.Bookkeeping = std::make_unique<CurrentLogEvents>(adm_);
            else
                write.Bookkeeping = std::make_unique<LogChangeEvents>(adm_, table);
            write.Events = std::make_unique<DeferredLogEvents>(write.Bookkeeping.get());
            write.Writer = std::make_unique<LogTableWriter>(logs, table, write.Events.get());
            LogBulkUpdate update(logs, *write.Writer);
            for (; next < targets.size() && targets[next].Log == log; ++next) {
                const ConfirmationRecord& record = records.at(targets[next].Record);
                const std::optional<QsoRecord> stored = update.Read(targets[next].Key);
                if (!stored)
                    continue;
                QsoRecord row = *stored;
                if (!Confirm(row, record, source))
                    continue;
                try {
                    update.Prepare(row);
                    update.Stage(*stored, row);
                    ++result.Confirmed;
                } catch (const DatabaseError& error) {
                    result.Errors << QStringLiteral("<Not stored %1:0>").arg(error.Message()) + record.Text;
                }
            }
            update.Flush();
            update.Done();
        }
        transaction.Commit();
    }
    for (auto& [log, write] : writes)
        write.Events->Flush();
    return result;
}
