/*
 * Fills the territory columns of a batch in the background and hands back a future for it. Start
 * cuts the rows into one stretch per lane and returns at once; the lanes then write into the
 * caller's rows and flags until they finish or Stop ends them. A new Start first ends the previous
 * one, because both use the same lanes and stop flag.
 */
#include "logbook/maintenance/BatchTerritoryLookup.h"

#include "core/CallsignRules.h"
#include "logbook/maintenance/LogColumnFit.h"
#include "logbook/maintenance/LogRowNormalizer.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

BatchTerritoryLookup::BatchTerritoryLookup(const TerritoryLookupMaker& maker, int threads) {
    if (threads <= 0)
        threads = std::clamp(QThread::idealThreadCount() - 1, 1, MaxThreads);
    pool_.setMaxThreadCount(threads);
    lanes_.resize(static_cast<std::size_t>(threads));
    for (Lane& lane : lanes_)
        lane.Lookup = maker ? maker() : TerritoryLookupFunction();
}

BatchTerritoryLookup::~BatchTerritoryLookup() {
    Stop();
}

QFuture<void> BatchTerritoryLookup::Start(std::vector<QsoRecord>& rows, std::vector<char>& listed) {
    Stop();
    // Cleared after Stop has waited; any earlier, the old workers would see the flag fall and
    // carry on with their rows.
    stop_ = false;
    // Rows that a stop leaves undone keep 0 and so count as not listed.
    listed.assign(rows.size(), 0);
    const std::size_t count = lanes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // 7 rows on 2 lanes give 0-3 and 3-7, end excluded.
        lanes_[i].Begin = rows.size() * i / count;
        lanes_[i].End = rows.size() * (i + 1) / count;
    }
    // The workers hold the batch's storage, not the vectors, which the caller may swap meanwhile.
    QsoRecord* const rowData = rows.data();
    char* const listedData = listed.data();
    // map works on lanes_ in place, so the lanes may not change while it runs.
    running_ = QtConcurrent::map(&pool_, lanes_, [this, rowData, listedData](Lane& lane) {
        for (std::size_t i = lane.Begin; i < lane.End && !stop_.load(std::memory_order_relaxed); ++i)
            listedData[i] = Apply(lane.Lookup, rowData[i]) ? 1 : 0;
    });
    return running_;
}

void BatchTerritoryLookup::Stop() {
    stop_ = true;
    // Before the first Start running_ is a default future, which counts as finished, so this
    // returns at once.
    running_.waitForFinished();
}

bool BatchTerritoryLookup::Apply(const TerritoryLookupFunction& lookup, QsoRecord& qso) {
    // The operator fixed this contact's territory by hand.
    if (qso.NoCalcDXCC)
        return false;
    TFindTerritory found;
    // A contact without an answer keeps its old columns.
    if (!lookup || !lookup(qso.CallSign, qso.QSODate, found))
        return !IsMobileOutsideAnyCountry(qso.CallSign);
    const LogColumnFit& fit = LogColumnFit::Log();
    qso.Continent = fit.Fit(fit.Continent, found.Continent);
    qso.CQZone = fit.Fit(fit.CQZone, LogRowNormalizer::PadZone(found.CQZone));
    qso.ITUZone = fit.Fit(fit.ITUZone, LogRowNormalizer::PadZone(found.ITUZone));
    qso.MainPrefix = fit.Fit(fit.MainPrefix, found.Prefix);
    qso.DXCCPrefix = fit.Fit(fit.DXCCPrefix, found.ARRLPrefix);
    qso.DXCC = QString::number(found.DXCC);
    qso.ValidDX = found.Status == QLatin1String("Active");
    return false;
}
