/*
 * Spreads the rows of a batch over a private thread pool, one contiguous stretch per lane, and
 * blocks the caller until the lanes are through. Run is a row loop on top of RunStretches that
 * looks at the stop flag before each row. A requested stop outlasts the call it interrupts, so the
 * owner must call Resume before the next batch.
 */
#include "logbook/maintenance/BatchRowWorkers.h"

#include "core/CallsignRules.h"
#include "logbook/maintenance/LogColumnFit.h"
#include "logbook/maintenance/LogRowNormalizer.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

BatchRowWorkers::BatchRowWorkers(const TerritoryLookupMaker& maker, int threads) {
    // With 8 cores this gives 7, cut to MaxThreads = 4; with one core 0 is raised to 1, so lanes_
    // is not empty. A positive argument is taken as it is.
    if (threads <= 0)
        threads = std::clamp(QThread::idealThreadCount() - 1, 1, MaxThreads);
    pool_.setMaxThreadCount(threads);
    lanes_.resize(static_cast<std::size_t>(threads));
    for (Lane& lane : lanes_)
        lane.Lookup = maker ? maker() : TerritoryLookupFunction();
}

BatchRowWorkers::~BatchRowWorkers() {
    RequestStop();
    // Members are destroyed in reverse order, lanes_ and stop_ before pool_, so the threads must
    // be through with them here.
    pool_.waitForDone();
}

void BatchRowWorkers::Run(std::size_t count, const RowWork& work) {
    RunStretches(
        count, [this, &work](const TerritoryLookupFunction& lookup, int, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end && !StopRequested(); ++i)
                work(lookup, i);
        });
}

void BatchRowWorkers::RunStretches(std::size_t count, const StretchWork& work) {
    const std::size_t lanes = lanes_.size();
    for (std::size_t i = 0; i < lanes; ++i) {
        lanes_[i].Index = static_cast<int>(i);
        // 10 rows on 4 lanes are cut into 0-2, 2-5, 5-7 and 7-10, end excluded: neighbours share a
        // bound, so no row is missed or done twice.
        lanes_[i].Begin = count * i / lanes;
        lanes_[i].End = count * (i + 1) / lanes;
    }
    QtConcurrent::blockingMap(&pool_, lanes_, [this, &work](Lane& lane) {
        if (!StopRequested())
            work(lane.Lookup, lane.Index, lane.Begin, lane.End);
    });
}

bool BatchRowWorkers::ApplyTerritory(const TerritoryLookupFunction& lookup, QsoRecord& qso) {
    // The operator fixed this contact's territory by hand.
    if (qso.NoCalcDXCC)
        return false;
    TFindTerritory found;
    // Without an answer the old territory columns stay as they are.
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
