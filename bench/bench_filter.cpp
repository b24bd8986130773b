// The log filter over a log of a million contacts: time from "Filter ON" to
// the first screen of the grid, for a call mask, band and mode, a Cyrillic
// name and "worked N times", and the QSL card count and a sort after it.
#include "BenchMain.h"
#include "KeptLogFolder.h"
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridFilter.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kLogSize = 1'000'000;
const QString kTable = KeptLogFolder::Table();

// The data module on a copy of the kept log in a folder of this run's own.
class FilterBenchLog {
public:
    static FilterBenchLog& Get() {
        static FilterBenchLog* log = [] {
            auto* made = new FilterBenchLog;
            // The data module goes while the application still exists.
            AtBenchmarksEnd([made] { delete made; });
            return made;
        }();
        return *log;
    }
    // False with the reason as the benchmark's error when the log is not there.
    bool Ready(benchmark::State& state) const {
        if (!error_.isEmpty())
            state.SkipWithError(qPrintable(error_));
        return error_.isEmpty();
    }
    TAdm& Adm() { return *adm_; }
    ~FilterBenchLog() { SetAdm(nullptr); }

private:
    FilterBenchLog() {
        const KeptLogFolder kept(QStringLiteral("filter"), kLogSize);
        if (!kept.Ready()) {
            error_ = kept.Error();
            return;
        }
        if (!folder_.isValid() || !kept.UseCopyIn(folder_.path(), &error_)) {
            error_ = error_.isEmpty() ? QStringLiteral("no folder for the copy") : error_;
            return;
        }
        adm_ = std::make_unique<TAdm>(QStringList{"vornik"});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases("admin", ""))
            error_ = adm_->LastDatabaseError;
    }

    QTemporaryDir folder_;
    std::unique_ptr<TAdm> adm_;
    QString error_;
};

// The main window's grid at a typical size, over the log.
struct Grid {
    LogGridModel model;
    LogGridView view;
    LogGridFilter filter{model, FilterBenchLog::Get().Adm().LogWorkQuery()};
    NullProgress progress;

    Grid() {
        view.resize(1200, 700);
        view.SetLogModel(&model);
        view.show();
    }
    void ShowScreen() { benchmark::DoNotOptimize(view.viewport()->grab()); }

    // The grid over the log; null with the reason as the benchmark's error.
    static std::unique_ptr<Grid> Open(benchmark::State& state) {
        if (!FilterBenchLog::Get().Ready(state))
            return nullptr;
        auto grid = std::make_unique<Grid>();
        if (!grid->model.Open(FilterBenchLog::Get().Adm().LogConnection().connectionName(), kTable)) {
            state.SkipWithError(qPrintable(grid->model.LastError()));
            return nullptr;
        }
        return grid;
    }
};

void FilterToFirstScreen(benchmark::State& state, const std::function<void(LogFilterCriteria&)>& choose) {
    const std::unique_ptr<Grid> opened = Grid::Open(state);
    if (!opened)
        return;
    Grid& grid = *opened;
    LogFilterCriteria criteria;
    choose(criteria);
    for (auto _ : state) {
        if (!grid.filter.Apply(criteria, grid.progress))
            state.SkipWithError(grid.filter.LastError().toUtf8().constData());
        grid.view.GoLast();
        grid.ShowScreen();
    }
    state.counters["rows"] = grid.model.rowCount();
}

void BM_FilterCallMaskPrefix(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.CallMask = true;
        c.eCall = "UA1%";
    });
}
void BM_FilterCallMaskSuffix(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.CallMask = true;
        c.eCall = "%AB";
    });
}
void BM_FilterBandAndMode(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.Bands = true;
        c.CheckedBands = {"14"};
        c.Modes = true;
        c.CheckedModes = {"CW"};
    });
}
void BM_FilterCyrillicName(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.NameMask = true;
        c.eName = QString::fromUtf8("ИВАН");
    });
}
void BM_FilterWorkedTwice(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.CheckBox1 = true;
        c.RxSpinEdit1 = 2;
    });
}
void BM_FilterWorkedTwiceOnBandAndMode(benchmark::State& state) {
    FilterToFirstScreen(state, [](LogFilterCriteria& c) {
        c.Bands = true;
        c.CheckedBands = {"14"};
        c.Modes = true;
        c.CheckedModes = {"CW"};
        c.CheckBox1 = true;
        c.RxSpinEdit1 = 2;
    });
}
BENCHMARK(BM_FilterCallMaskPrefix)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterCallMaskSuffix)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterBandAndMode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterCyrillicName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterWorkedTwice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterWorkedTwiceOnBandAndMode)->Unit(benchmark::kMillisecond)->Iterations(3);

// The QSL card count of a filter that keeps most of the log.
void BM_QslCardCount(benchmark::State& state) {
    const std::unique_ptr<Grid> opened = Grid::Open(state);
    if (!opened)
        return;
    Grid& grid = *opened;
    LogFilterCriteria criteria;
    criteria.Bands = true;
    criteria.CheckedBands = {"14", "7", "3.5"};
    grid.filter.Apply(criteria, grid.progress);
    qint64 cards = 0;
    for (auto _ : state)
        cards = grid.filter.QslCardCount(2);
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_QslCardCount)->Unit(benchmark::kMillisecond)->Iterations(3);

// A header click on the filtered view: the filter's condition is applied again.
void BM_SortByCallAfterFilter(benchmark::State& state) {
    const std::unique_ptr<Grid> opened = Grid::Open(state);
    if (!opened)
        return;
    Grid& grid = *opened;
    LogFilterCriteria criteria;
    criteria.Bands = true;
    criteria.CheckedBands = {"14"};
    grid.filter.Apply(criteria, grid.progress);
    const int column = grid.model.ColumnOf("CallSign");
    for (auto _ : state) {
        grid.view.SortByColumn(column);
        grid.ShowScreen();
    }
    state.counters["rows"] = grid.model.rowCount();
}
BENCHMARK(BM_SortByCallAfterFilter)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
