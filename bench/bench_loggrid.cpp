// The log grid over a log of a million contacts: time to open it and show its
// last row, to show a saved contact, and to re-sort by a column (first screen).
#include "BenchMain.h"
#include "GridBenchLog.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kLogSize = 1'000'000;

// The log, built on first use; null with the reason as the benchmark's error
// when it could not be built.
GridBenchLog* BenchLog(benchmark::State& state) {
    static std::unique_ptr<GridBenchLog> log;
    static std::string error;
    if (!log && error.empty()) {
        try {
            log = std::make_unique<GridBenchLog>(kLogSize);
            // The data module goes while the application still exists.
            AtBenchmarksEnd([] { log.reset(); });
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    if (!log)
        state.SkipWithError(error.c_str());
    return log.get();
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
    GridBenchLog* found = BenchLog(state);
    if (!found)
        return;
    GridBenchLog& log = *found;
    Grid grid;
    for (auto _ : state) {
        if (!grid.model.Open(log.Connection(), log.Table())) {
            state.SkipWithError(grid.model.LastError().toUtf8().constData());
            break;
        }
        grid.view.GoLast();
        grid.ShowScreen();
    }
    state.counters["rows"] = grid.model.rowCount();
}
BENCHMARK(BM_OpenAndShowLastRow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AppendQsoAndGoToLastRow(benchmark::State& state) {
    GridBenchLog* found = BenchLog(state);
    if (!found)
        return;
    GridBenchLog& log = *found;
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

sqlite3* Handle(const QString& connection) {
    const QVariant handle = QSqlDatabase::database(connection, false).driver()->handle();
    return handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

// The limit of a sort: the keys read in that order by a bare statement, which
// walks the column's index; the fastest of three reads. Negative on failure.
double IndexWalkSeconds(const GridBenchLog& log, const QString& order) {
    sqlite3* db = Handle(log.Connection());
    const QByteArray sql =
        QStringLiteral("SELECT UnUsedIndex FROM \"%1\" ORDER BY %2").arg(log.Table(), order).toUtf8();
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* statement = nullptr;
        if (!db || sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return -1;
        std::vector<qint64> keys;
        keys.reserve(kLogSize);
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

// Each iteration is one header click: ascending and descending alternate.
// A column with an index is measured against walking it (aim: within 1.5x),
// one without against half a second.
void SortByColumn(benchmark::State& state, const QString& field, const QString& indexOrder) {
    GridBenchLog* found = BenchLog(state);
    if (!found)
        return;
    GridBenchLog& log = *found;
    const double limit = indexOrder.isEmpty() ? 0.5 : IndexWalkSeconds(log, indexOrder);
    if (limit < 0) {
        state.SkipWithError("the index could not be walked");
        return;
    }
    Grid grid;
    if (!grid.model.Open(log.Connection(), log.Table())) {
        state.SkipWithError(qPrintable(grid.model.LastError()));
        return;
    }
    grid.view.GoLast();
    const int column = grid.model.ColumnOf(field);
    if (!grid.model.IsSortable(column)) {
        state.SkipWithError(qPrintable(field + QStringLiteral(" is not a sortable column of the grid")));
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!grid.model.SortByColumn(column)) {
            state.SkipWithError(qPrintable(grid.model.LastError()));
            break;
        }
        grid.ShowScreen();
        seconds += timer.nsecsElapsed() / 1e9;
    }
    if (state.iterations() == 0)
        return;
    const double mean = seconds / static_cast<double>(state.iterations());
    if (indexOrder.isEmpty()) {
        state.counters["x_of_500ms_aim"] = mean / limit;
    } else {
        state.counters["index_walk_ms"] = limit * 1000;
        state.counters["x_index_walk"] = mean / limit;
        state.counters["x_of_1.5x_aim"] = mean / limit / 1.5;
    }
}

// The sortable columns with an index, and the index walk each is measured against.
const struct {
    const char* Field;
    const char* IndexOrder;
} kIndexedColumns[] = {
    {"QSODate", "QSODate, QSOTime"},
    {"CallSign", "CallSign"},
    {"QSOMode", "QSOMode"},
    {"State", "State"},
    {"IOTA", "IOTA"},
    {"MainPrefix", "MainPrefix"},
    {"DXCCPrefix", "DXCCPrefix"},
    {"DigiBand", "DigiBand"},
    {"WPX", "WPX"},
    {"DXCC", "DXCC"},
    {"State1", "State1"},
};
// Some of the columns without one.
const char* const kColumnsWithoutIndex[] = {"OMName", "OMQTH", "QSOBand", "Grid", "QSLManager", "ShortNote"};

[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& column : kIndexedColumns)
        benchmark::RegisterBenchmark((std::string("BM_SortBy/") + column.Field).c_str(),
                                     [column](benchmark::State& state) {
                                         SortByColumn(state, QString::fromLatin1(column.Field),
                                                      QString::fromLatin1(column.IndexOrder));
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(6)
            ->UseRealTime();
    for (const char* field : kColumnsWithoutIndex)
        benchmark::RegisterBenchmark(
            (std::string("BM_SortWithoutIndexBy/") + field).c_str(),
            [field](benchmark::State& state) { SortByColumn(state, QString::fromLatin1(field), QString()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4)
            ->UseRealTime();
    return true;
}();

// Jumping to a far row needs one page of rows from the database.
void BM_JumpToRandomRow(benchmark::State& state) {
    GridBenchLog* found = BenchLog(state);
    if (!found)
        return;
    GridBenchLog& log = *found;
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
