// Country-file load time and resolver look-ups per second over the calls of
// Debian's MASTER.SCP (about 85,000 active contest calls).
#include "reference/CtyResolver.h"

#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

const QString kCtyDat = QStringLiteral("/usr/share/hamradio-files/cty.dat");

// Gives an empty list when the file can't be opened, which the look-up benchmark turns into a
// skip.
QStringList MasterScpCalls() {
    QStringList calls;
    QFile file(QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return calls;
    while (!file.atEnd()) {
        // readLine keeps the line break; trimming it lets the check below drop blank lines.
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls << line;
    }
    return calls;
}

void BM_CtyLoad(benchmark::State& state) {
    // One resolver serves all passes, so every load after the first runs on an object already used
    // for loading.
    CtyResolver resolver;
    for (auto _ : state) {
        resolver.LoadFile(kCtyDat);
        benchmark::DoNotOptimize(resolver.CtyRecordCount());
    }
    state.counters["aliases"] = resolver.CtyRecordCount();
}
BENCHMARK(BM_CtyLoad)->Unit(benchmark::kMillisecond);

void BM_CtyLookup(benchmark::State& state) {
    CtyResolver resolver;
    // Loaded before the timed loop, so the measured time holds look-ups only.
    resolver.LoadFile(kCtyDat);
    const QStringList calls = MasterScpCalls();
    if (calls.isEmpty()) {
        state.SkipWithError("MASTER.SCP not found");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        // Restarted each pass, so "resolved" counts one walk of the list: 990 hits over 3 passes
        // stay 990, not 2970.
        found = 0;
        for (const QString& call : calls) {
            TFindTerritory territory;
            found += resolver.FindTerritoryInCty(call, territory) ? 1 : 0;
            benchmark::DoNotOptimize(territory);
        }
    }
    state.SetItemsProcessed(state.iterations() * calls.size());
    state.counters["calls"] = calls.size();
    state.counters["resolved"] = found;
    // kIsRate divides the total by the measured time: 10 passes of 85,000 calls in 2 s give
    // 425,000.
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations() * calls.size()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CtyLookup)->Unit(benchmark::kMillisecond);

} // namespace
