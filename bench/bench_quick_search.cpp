// The quick search over a log of a million contacts: time from a search text
// to the grid showing its matches with the latest selected, for a short, a
// usual and a long prefix of the base call; and for one letter the time the
// user waits for the first screen (the latest matches), the rest following
// on a thread of its own.
#include "GridBenchLog.h"
#include "data/log/LogSortOrder.h"
#include "data/log/QuickSearchCondition.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/QuickSearchView.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

void BM_QuickSearch(benchmark::State& state, const char* text) {
    GridBenchLog& log = BenchLog();
    LogGridModel model;
    LogGridView view;
    view.resize(1200, 700);
    view.SetLogModel(&model);
    view.show();
    if (!model.Open(log.Connection(), log.Table()))
        state.SkipWithError(model.LastError().toUtf8().constData());
    const LogCondition condition = QuickSearchCondition::BaseCallStartsWith(QString::fromLatin1(text));
    for (auto _ : state) {
        if (!model.OpenView(condition, LogSortOrder::DateOrder(), true))
            state.SkipWithError(model.LastError().toUtf8().constData());
        view.GoLast();
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    state.counters["matches"] = model.rowCount();
}
BENCHMARK_CAPTURE(BM_QuickSearch, one_letter, "U")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_QuickSearch, prefix, "UA3")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_QuickSearch, call, "DL1A")->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_QuickSearchFirstScreen(benchmark::State& state, const char* text) {
    GridBenchLog& log = BenchLog();
    LogGridModel model;
    LogGridView view;
    view.resize(1200, 700);
    view.SetLogModel(&model);
    view.show();
    if (!model.Open(log.Connection(), log.Table()))
        state.SkipWithError(model.LastError().toUtf8().constData());
    QuickSearchView search(view);
    bool waited = false;
    for (auto _ : state) {
        if (!search.Show(QString::fromLatin1(text)))
            state.SkipWithError("the search failed");
        benchmark::DoNotOptimize(view.viewport()->grab());
        state.PauseTiming();
        if (search.Pending()) {
            waited = true;
            // The full list lands before the next round, so no read competes with it.
            QEventLoop loop;
            QObject::connect(&search, &QuickSearchView::Completed, &loop, &QEventLoop::quit);
            QObject::connect(&search, &QuickSearchView::Failed, &loop, &QEventLoop::quit);
            if (search.Pending())
                loop.exec();
        }
        state.ResumeTiming();
    }
    if (!waited)
        state.SkipWithError("every match was read at once: no first screen to time");
    state.counters["matches"] = model.rowCount();
}
BENCHMARK_CAPTURE(BM_QuickSearchFirstScreen, one_letter, "U")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
