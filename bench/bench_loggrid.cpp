// The log grid over a log of a million contacts: time to open it and show its
// last row, to show a saved contact, and to re-sort by a column (first screen).
#include "GridBenchLog.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int kLogSize = 1'000'000;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

// A model and a shown view of a typical window size, as the main window has them.
struct Grid {
    LogGridModel model;
    LogGridView view;

    Grid() {
        view.resize(1200, 700);
        view.SetLogModel(&model);
        view.show();
    }
    // Paints the visible rows, which reads their data through the model.
    void ShowScreen() { benchmark::DoNotOptimize(view.viewport()->grab()); }
};

void BM_OpenAndShowLastRow(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    Grid grid;
    for (auto _ : state) {
        if (!grid.model.Open(log.Connection(), log.Table()))
            state.SkipWithError(grid.model.LastError().toUtf8().constData());
        grid.view.GoLast();
        grid.ShowScreen();
    }
    state.counters["rows"] = grid.model.rowCount();
}
BENCHMARK(BM_OpenAndShowLastRow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AppendQsoAndGoToLastRow(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    Grid grid;
    grid.model.Open(log.Connection(), log.Table());
    grid.view.GoLast();
    grid.ShowScreen();
    const int keyReads = grid.model.Query()->KeyListReads();
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 key = log.AppendQso(); // the save itself is not the grid's work
        state.ResumeTiming();
        grid.model.RowSaved(key);
        grid.view.GoLast();
        grid.ShowScreen();
    }
    state.counters["keyListReads"] = grid.model.Query()->KeyListReads() - keyReads;
}
BENCHMARK(BM_AppendQsoAndGoToLastRow)->Unit(benchmark::kMillisecond)->Iterations(50);

// Each iteration is one header click: ascending and descending alternate.
void SortByColumn(benchmark::State& state, const char* field) {
    GridBenchLog& log = BenchLog();
    Grid grid;
    grid.model.Open(log.Connection(), log.Table());
    grid.view.GoLast();
    const int column = grid.model.ColumnOf(field);
    for (auto _ : state) {
        grid.view.SortByColumn(column);
        grid.ShowScreen();
    }
}

void BM_SortByCall(benchmark::State& state) {
    SortByColumn(state, "CallSign");
}
void BM_SortByDate(benchmark::State& state) {
    SortByColumn(state, "QSODate");
}
void BM_SortByCountry(benchmark::State& state) {
    SortByColumn(state, "DXCCPrefix");
}
void BM_SortByNameWithoutIndex(benchmark::State& state) {
    SortByColumn(state, "OMName");
}
BENCHMARK(BM_SortByCall)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SortByCountry)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SortByNameWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(4);

// Jumping to a far row needs one page of rows from the database.
void BM_JumpToRandomRow(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    Grid grid;
    grid.model.Open(log.Connection(), log.Table());
    std::mt19937 random(7);
    for (auto _ : state) {
        grid.view.GoToKey(grid.model.KeyAt(int(random() % kLogSize)));
        grid.ShowScreen();
    }
}
BENCHMARK(BM_JumpToRandomRow)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
