// The log filter over a log of a million contacts: time from "Filter ON" to
// the first screen of the grid, for a call mask, band and mode, a Cyrillic
// name and "worked N times", and the QSL card count and a sort after it.
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridFilter.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kLogSize = 1'000'000;
const QString kTable = QStringLiteral("Log_20240101120000");
// Built once and kept between runs: generating the log takes longer than every benchmark.
const QString kFolder = QStringLiteral("/tmp/vornik_bench_filter");

// The data module on the kept data folder, its log filled on first use.
class FilterBenchLog {
public:
    static FilterBenchLog& Get() {
        static FilterBenchLog log;
        return log;
    }
    TAdm& Adm() { return *adm_; }

private:
    FilterBenchLog() {
        QDir().mkpath(kFolder + "/home");
        QDir().mkpath(kFolder + "/config");
        qputenv("VORNIK_HOME", (kFolder + "/home").toUtf8());
        qputenv("XDG_CONFIG_HOME", (kFolder + "/config").toUtf8());
        adm_ = std::make_unique<TAdm>(QStringList{"vornik"});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases("admin", ""))
            qFatal("%s", qPrintable(adm_->LastDatabaseError));
        const SqlExecutor& logs = adm_->LogWorkQuery();
        if (logs.Scalar("SELECT count(*) FROM Aconfig WHERE LogFileName = :t", {{"t", kTable}}).toInt() == 0)
            logs.Exec("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) VALUES ('Bench', :t, "
                      "'UA3AAA', 'Main')",
                      {{"t", kTable}});
        adm_->CreateLogTable(kTable, "Main");
        if (logs.Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kTable)).toInt() != kLogSize) {
            QElapsedTimer timer;
            timer.start();
            logs.Exec(QStringLiteral("DELETE FROM \"%1\"").arg(kTable));
            QSqlDatabase db = adm_->LogConnection();
            LogGenerator::Fill(db, kTable, kLogSize);
            std::fprintf(stderr, "Generated %d QSOs in %.1f s into %s\n", kLogSize, timer.elapsed() / 1000.0,
                         qPrintable(kFolder));
        }
    }

    std::unique_ptr<TAdm> adm_;
};

// The main window's grid at a typical size, over the log.
struct Grid {
    LogGridModel model;
    LogGridView view;
    LogGridFilter filter{model, FilterBenchLog::Get().Adm().LogWorkQuery()};
    NullProgress progress;

    Grid() {
        TAdm& adm = FilterBenchLog::Get().Adm();
        view.resize(1200, 700);
        view.SetLogModel(&model);
        view.show();
        if (!model.Open(adm.LogConnection().connectionName(), kTable))
            qFatal("%s", qPrintable(model.LastError()));
    }
    void ShowScreen() { benchmark::DoNotOptimize(view.viewport()->grab()); }
};

void FilterToFirstScreen(benchmark::State& state, const std::function<void(LogFilterCriteria&)>& choose) {
    Grid grid;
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
    Grid grid;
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
    Grid grid;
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
