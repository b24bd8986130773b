// The worked index of a log set of a million generated contacts in four logs:
// how fast it is built when a log opens (contacts per second; the time of one
// build is the figure to hold under a second), and how many worked-status
// questions it answers per second, with and without the territory look-up of
// the call. The generated logs are built once under /tmp and kept.
#include "BenchMain.h"
#include "GeneratedLogSet.h"
#include "data/TAdm.h"
#include "data/log/WorkedRowReader.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/LogSetWorkedIndex.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QStringList& kTables = GeneratedLogSet::Tables();
// Each size has its own folder.
const int kQsos = GeneratedLogSet::QsoCount();
const QString kRoot = QStringLiteral("/tmp/vornik_bench_worked_index_%1/").arg(kQsos);

// The generated log set with the index of the look-up benchmarks.
class BenchLogSet : public GeneratedLogSet {
public:
    BenchLogSet() : GeneratedLogSet(kRoot, kQsos) {}

    // The index of the look-up benchmarks, built once.
    LogSetWorkedIndex& BuiltIndex() {
        if (index.Index().Size() == 0)
            index.Build(log);
        return index;
    }

    LogSetWorkedIndex index{adm, [] { return 0; }};
};

std::unique_ptr<BenchLogSet>& Holder() {
    static std::unique_ptr<BenchLogSet> set;
    return set;
}

// Opened by the first benchmark, closed once all have run; null, and the
// benchmark skipped, when the generated logs cannot be opened.
BenchLogSet* LogSet(benchmark::State& state) {
    std::unique_ptr<BenchLogSet>& set = Holder();
    if (!set) {
        set = std::make_unique<BenchLogSet>();
        AtBenchmarksEnd([] { Holder().reset(); });
    }
    if (set->ready)
        return set.get();
    state.SkipWithError("the generated logs could not be opened");
    return nullptr;
}

void BM_BuildWorkedIndex(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    LogSetWorkedIndex index(set->adm, [] { return 0; });
    // Build only asks for the read; the first question makes it.
    for (auto _ : state) {
        index.Build(set->log);
        benchmark::DoNotOptimize(index.Index().Size());
    }
    state.counters["contacts"] = static_cast<double>(index.Index().Size());
    state.SetItemsProcessed(state.iterations() * index.Index().Size());
}
BENCHMARK(BM_BuildWorkedIndex)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor under the build: the one read of the columns the index needs, nothing counted.
void BM_ReadWorkedColumns(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& table : kTables)
            rows += WorkedRowReader::ReadAll(set->adm.LogWorkQuery(), table,
                                             [](const WorkedRow& row) { benchmark::DoNotOptimize(row); });
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadWorkedColumns)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

struct Question {
    const char* call;
    const char* band;
    const char* mode;
};

// Known and rare countries, worked and new bands and modes, calls of no territory.
constexpr Question kQuestions[] = {
    {"DL1ABC", "14", "CW"},  {"UA3AAA", "7", "SSB"},  {"JA1XYZ", "28", "FT8"}, {"3B8AB", "1.8", "RTTY"},
    {"VP8XYZ", "50", "FT4"}, {"W1AW", "14", "PSK31"}, {"ZL2AB", "432", "AM"},  {"Q1ABC", "14", "CW"},
    {"D2AA", "10", "CW"},    {"9A1A", "3.5", "JT65"}, {"KH6XX", "21", "SSB"},  {"EA8AB", "24", "FT8"},
    {"P5XYZ", "14", "CW"},   {"VK9XX", "7", "CW"},    {"OH2BH", "144", "FM"},  {"4L1AA", "18", "SSB"},
};

// The data module's question: the call's territory today, then the index.
void BM_WorkedStatusOfACall(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    // The question is not const: it may write the developer-mode trace.
    LogSetWorkedIndex& index = set->index;
    set->BuiltIndex();
    std::size_t next = 0;
    int worked = 0;
    for (auto _ : state) {
        const Question& q = kQuestions[next++ % std::size(kQuestions)];
        benchmark::DoNotOptimize(index.GetDxccWorkedStatus(q.band, q.mode, worked, q.call));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkedStatusOfACall);

// The index alone, for a country already known.
void BM_WorkedStatusOfACountry(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    const WorkedIndex& index = set->BuiltIndex().Index();
    const QString prefixes[] = {"DL", "UA", "JA", "3B8", "VP8", "K", "ZL", "", "D2", "9A", "KH6", "EA8"};
    const double bands[] = {14, 7, 28, 1.8, 50, 14, 432, 14, 10, 3.5, 21, 24};
    const QString modes[] = {"CW", "SSB", "FT8", "RTTY", "FT4", "PSK31",
                             "AM", "CW",  "CW",  "JT65", "SSB", "FT8"};
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t i = next++ % std::size(prefixes);
        benchmark::DoNotOptimize(index.Status(prefixes[i], bands[i], modes[i], ValidDxFilter::All));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkedStatusOfACountry);

} // namespace
