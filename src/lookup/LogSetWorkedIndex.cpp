#include "lookup/LogSetWorkedIndex.h"

#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/log/LogSetMembers.h"
#include "data/log/WorkedRowReader.h"
#include "data/sql/DatabaseError.h"
#include "lookup/LookupLogging.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

#include <limits>

namespace {

// A band text that is no number matches no contact's band.
double BandOf(const QString& text) {
    bool isNumber = false;
    const double band = text.trimmed().toDouble(&isNumber);
    return isNumber ? band : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

LogSetWorkedIndex::LogSetWorkedIndex(TAdm& adm, std::function<int()> showValidDx, QObject* parent)
    : QObject(parent), adm_(adm), showValidDx_(std::move(showValidDx)) {
    // A timer, not a queued call: posted events (the paint of the opened log)
    // are handled before timers.
    pendingTimer_.setSingleShot(true);
    pendingTimer_.setInterval(0);
    connect(&pendingTimer_, &QTimer::timeout, this, [this] { BuildPending(); });
}

void LogSetWorkedIndex::Forget() {
    pendingTimer_.stop();
    pending_.reset();
    index_.Clear();
    tables_.clear();
}

void LogSetWorkedIndex::Build(const LogConfig& log) {
    Forget();
    pending_ = log;
    pendingTimer_.start();
}

const WorkedIndex& LogSetWorkedIndex::Index() {
    BuildPending();
    return index_;
}

const QStringList& LogSetWorkedIndex::Tables() {
    BuildPending();
    return tables_;
}

void LogSetWorkedIndex::BuildPending() {
    if (!pending_)
        return;
    const LogConfig log = *pending_;
    pending_.reset();
    pendingTimer_.stop();
    Read(log);
}

void LogSetWorkedIndex::Read(const LogConfig& log) {
    built_ = log;
    QElapsedTimer timer;
    timer.start();
    const SqlExecutor& logs = adm_.LogWorkQuery();
    try {
        for (const LogSetMember& member : LogSetMembers::Of(logs, log.LogFileName.trimmed()))
            tables_ << member.LogFileName;
    } catch (const DatabaseError& error) {
        qCWarning(lcLookup, "The logs of the log set %s could not be listed: %s", qUtf8Printable(log.LogSet),
                  qUtf8Printable(error.Message()));
    }
    WorkedIndex::Loader loader(index_);
    for (const QString& table : std::as_const(tables_)) {
        if (!adm_.LogTableExists(table))
            continue;
        try {
            WorkedRowReader::ReadAll(logs, table, [&loader](const WorkedRow& row) { loader.Add(row); });
        } catch (const std::exception& error) {
            qCWarning(lcLookup, "The log table %s could not be counted for the worked status: %s",
                      qUtf8Printable(table), error.what());
        }
    }
    loader.Finish();
    qCInfo(lcLookup, "Worked index of the log set %s: %d logs, %lld contacts in %lld ms",
           qUtf8Printable(log.LogSet), static_cast<int>(tables_.size()), index_.Size(), timer.elapsed());
    emit Built(log, index_.Size());
}

bool LogSetWorkedIndex::InSet(const QString& table) const {
    return tables_.contains(table.trimmed(), Qt::CaseInsensitive);
}

void LogSetWorkedIndex::LogRowChanged(const QString& table, const std::optional<QsoRecord>& before,
                                      const std::optional<QsoRecord>& after) {
    // A set not read yet finds the row in the log when it is read.
    if (pending_ || !InSet(table))
        return;
    // Called from the write path: nothing may be thrown back into a stored write.
    try {
        if (before)
            index_.Remove(*before);
        if (after)
            index_.Add(*after);
    } catch (const std::exception& error) {
        qCWarning(lcLookup, "The worked index could not follow a change of %s: %s", qUtf8Printable(table),
                  error.what());
    }
}

void LogSetWorkedIndex::LogRowsChanged(const QString& table) {
    if (pending_ || !built_ || !InSet(table))
        return;
    const LogConfig log = *built_;
    Build(log);
}

QDate LogSetWorkedIndex::Today() const {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!today_.isValid() || now < todayReadAt_ || now - todayReadAt_ >= 1000) {
        today_ = QDate::currentDate();
        todayReadAt_ = now;
    }
    return today_;
}

LogSetWorkedIndex::Country LogSetWorkedIndex::CountryOf(const QString& call) const {
    TFindTerritory territory;
    if (!adm_.FindTerritory(call.trimmed(), Today(), territory))
        return {};
    const int showValidDx = showValidDx_ ? showValidDx_() : 0;
    const ValidDxFilter filter = showValidDx == 1   ? ValidDxFilter::NotValid
                                 : showValidDx == 2 ? ValidDxFilter::Valid
                                                    : ValidDxFilter::All;
    return {territory.ARRLPrefix, filter};
}

int LogSetWorkedIndex::GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                                           const QString& call) {
    QElapsedTimer timer;
    timer.start();
    const Country country = CountryOf(call);
    const DxccWorkedStatus::Answer answer =
        Index().Status(country.DxccPrefix, BandOf(band), mode, country.Filter);
    worked = answer.Worked;
    if (adm_.DeveloperMode)
        adm_.WriteTrace(QStringLiteral("FindDiplomN  Execute time: %1 s.").arg(timer.nsecsElapsed() / 1e9));
    return answer.Status;
}

bool LogSetWorkedIndex::GetDxccConfirmed(const QString& band, const QString& mode, const QString& call,
                                         const ConfirmationRules& rules) {
    const Country country = CountryOf(call);
    return Index().Confirmed(country.DxccPrefix, BandOf(band), mode, country.Filter, rules);
}
