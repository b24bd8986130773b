// The check of a received call against a log set of a million generated
// contacts, as the digital-mode window runs it at each word end on the
// user-interface thread: territory, worked status from the worked index, the
// call's own contacts from the call index, the status cache. Reported: the
// median and worst check when the cache does not know the call (half the
// calls are in the log) and the check of a call the cache answers.
#include "BenchMain.h"
#include "GeneratedLogSet.h"
#include "data/sql/SqlExecutor.h"
#include "digimode/recognition/AdmCallCheckSources.h"
#include "digimode/recognition/CallCheck.h"
#include "lookup/LogSetWorkedIndex.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const int kQsos = GeneratedLogSet::QsoCount();
// The log set the cluster spot benchmark keeps: the same million contacts.
const QString kRoot = QStringLiteral("/tmp/vornik_bench_cluster_spots_%1/").arg(kQsos);

class BenchLogSet : public GeneratedLogSet {
public:
    BenchLogSet() : GeneratedLogSet(kRoot, kQsos) {
        if (!ready)
            return;
        adm.CurrentLog = log;
        index.Build(log);
        benchmark::DoNotOptimize(index.Index().Size());
        adm.WorkedStatus = &index;
        QSqlQuery calls = adm.LogWorkQuery().Query(
            QStringLiteral("SELECT CallSign FROM \"%1\" WHERE rowid % 211 = 0 LIMIT 1000").arg(log.LogFileName));
        while (calls.next())
            Calls << calls.value(0).toString().toUpper();
        QRandomGenerator random(5);
        const int logged = int(Calls.size());
        for (int i = 0; i < logged; ++i)
            Calls << QStringLiteral("%1%2%3")
                         .arg(QChar('A' + random.bounded(26)))
                         .arg(random.bounded(10))
                         .arg(QString::number(random.bounded(17576), 36).toUpper());
    }
    ~BenchLogSet() { adm.WorkedStatus = nullptr; }

    LogSetWorkedIndex index{adm, [] { return 0; }};
    QStringList Calls;
};

std::unique_ptr<BenchLogSet>& Holder() {
    static std::unique_ptr<BenchLogSet> set;
    return set;
}

BenchLogSet* LogSet(benchmark::State& state) {
    std::unique_ptr<BenchLogSet>& set = Holder();
    if (!set) {
        set = std::make_unique<BenchLogSet>();
        AtBenchmarksEnd([] { Holder().reset(); });
    }
    if (set->ready && !set->Calls.isEmpty())
        return set.get();
    state.SkipWithError("the generated logs could not be opened");
    return nullptr;
}

CallCheckRequest Request(const QString& call, bool contest) {
    CallCheckRequest r;
    r.Call = call;
    r.OwnCall = QStringLiteral("UA3AAA");
    r.BandText = QStringLiteral("14.070");
    r.Mode = QStringLiteral("BPSK31");
    r.ContestMode = contest;
    r.Today = QDate::currentDate();
    return r;
}

// Every check a cache miss; argument 1 runs contest mode (the repeat walk).
void BM_CheckCallMiss(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    AdmCallCheckSources sources(set->adm);
    QStringList cache;
    CallCheck check(sources, cache);
    const CallCheckColors colors;
    const bool contest = state.range(0) == 1;
    std::vector<qint64> times;
    for (auto _ : state) {
        for (const QString& call : set->Calls) {
            cache.clear();
            QElapsedTimer one;
            one.start();
            benchmark::DoNotOptimize(check.Check(Request(call, contest), colors).Color);
            times.push_back(one.nsecsElapsed());
        }
    }
    std::sort(times.begin(), times.end());
    state.SetItemsProcessed(qint64(times.size()));
    state.counters["median_ms"] = double(times[times.size() / 2]) / 1e6;
    state.counters["worst_ms"] = double(times.back()) / 1e6;
}
BENCHMARK(BM_CheckCallMiss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same call decoded again: the cache answers.
void BM_CheckCallHit(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    AdmCallCheckSources sources(set->adm);
    QStringList cache;
    CallCheck check(sources, cache);
    const CallCheckColors colors;
    // A full cache, as after a busy band: the call's line is among 50.
    for (int i = 0; i < 49; ++i)
        check.Check(Request(set->Calls[i], false), colors);
    const CallCheckRequest request = Request(set->Calls[49], false);
    check.Check(request, colors);
    for (auto _ : state)
        benchmark::DoNotOptimize(check.Check(request, colors).FromCache);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckCallHit)->Unit(benchmark::kMicrosecond);

} // namespace
