// Cluster spots against a log set of a million generated contacts: 10,000
// "DX de" lines in batches of 20, as a busy node sends them, through the
// spot store with its grid (band plan, worked status from the worked index,
// the worked mark of the call from the log, the band map's slots, the grid's
// sorted view). Reported: spots per second and the worst batch, which the
// user-interface thread spends at once (to stay under a frame, 16 ms).
// Argument 1: the calls are new to the store at every run (none of the
// worked answers kept for calls spotted before); 0: a busy evening where the
// same stations are spotted again and again.
#include "BenchMain.h"
#include "SampledCallLogSet.h"
#include "cluster/spots/AdmSpotLookups.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "core/FrequencyConversion.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/LogSetWorkedIndex.h"
#include "widgets/FormStorage.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kLines = 10000;
constexpr int kBatch = 20;

using BenchLogSet = SampledCallLogSet;

BenchLogSet* LogSet(benchmark::State& state) {
    return SampledCallLogSet::Kept(state, {97, 2000, 7});
}

// Node lines timed now, on the HF bands' CW, digital and phone segments.
QStringList SpotLines(const QStringList& calls) {
    static const double kBandsKhz[] = {1820,  3510,  3600,  7010,  7074,  7150,  10110, 14010,
                                       14074, 14200, 18080, 21020, 21250, 24900, 28020, 28400};
    QRandomGenerator random(11);
    const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")) + QLatin1Char('Z');
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
        const double khz = kBandsKhz[random.bounded(int(std::size(kBandsKhz)))] + random.bounded(300) / 10.0;
        const QString freq = QString::number(khz, 'f', 1);
        QString line = QStringLiteral("DX de SK%1-#:").arg(random.bounded(40));
        line = line.leftJustified(24 - freq.size(), QLatin1Char(' ')) + freq;
        line = line.leftJustified(26, QLatin1Char(' ')) + calls[random.bounded(int(calls.size()))];
        line = line.leftJustified(39, QLatin1Char(' ')) + QStringLiteral("CW 12 dB 25 WPM CQ");
        lines << line.leftJustified(70, QLatin1Char(' ')) + time;
    }
    return lines;
}

void BM_SpotBatches(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    AdmSpotLookups lookups(set->adm, set->index, [] { return ConfirmationRules(); });
    TelnetSpotStore store(ProgramBandTable(), lookups);
    FormStorage storage;
    TelnetSpotGrid grid(store, ProgramBandTable(), storage);
    grid.resize(800, 400);
    const QStringList lines = SpotLines(set->Calls);
    qint64 worstNs = 0;
    const bool firstSight = state.range(0) == 1;
    for (auto _ : state) {
        store.ClearSpots();
        if (firstSight)
            lookups.ForgetWorked();
        for (int at = 0; at < lines.size(); at += kBatch) {
            QElapsedTimer batch;
            batch.start();
            store.LoadToTelnetDxClaster(lines.mid(at, kBatch));
            worstNs = std::max(worstNs, batch.nsecsElapsed());
        }
        benchmark::DoNotOptimize(store.Model().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.counters["worst_batch_ms"] = double(worstNs) / 1e6;
    state.counters["rows"] = store.Model().rowCount();
}
BENCHMARK(BM_SpotBatches)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
