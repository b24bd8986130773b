// Frequency texts to bands, as every cluster spot and saved QSO does.
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Times the frequency lookup and the callsign cleaning one text per iteration, cycling through
// small fixed lists so that no single form of input decides the rate.
const QStringList Frequencies = {"14025", "14.025", "7.074", "3525.5", "144.300", "432.1", "28074.0",
                                 "10136", "1296.2", "20M",   "50.313", "18100",   "7.5",   "21.074"};

void FrequencyToDigiBandRate(benchmark::State& state) {
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FrequencyToDigiBand(Frequencies[i]));
        // Index 13 is followed by 0, so the 14 texts repeat for as long as the benchmark runs.
        i = (i + 1) % Frequencies.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrequencyToDigiBandRate);

const QStringList Calls = {"DL1ABC", "K/DL1ABC", "DL1ABC/P", "VP2E/K1ABC", "RA3AAA/1", "W1AW/MM", "2E0ABC"};

void CallCleaningRate(benchmark::State& state) {
    qsizetype i = 0;
    for (auto _ : state) {
        QString call = Calls[i];
        benchmark::DoNotOptimize(ExtractBaseCallsign(call));
        benchmark::DoNotOptimize(GetWpxPrefix(Calls[i], nullptr));
        i = (i + 1) % Calls.size();
    }
    // One item is one call put through both functions, the copy included.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CallCleaningRate);

} // namespace
