// The global edit over 100,000 selected contacts of a generated log: contacts
// changed per second through the write path (derived columns, width checks,
// the worked index told of every row), in batches with progress.
#include "GridBenchLog.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/GlobalEditRun.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 100'000;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

void BM_GlobalEdit(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = log.Table();
    QList<qint64> keys;
    QSqlQuery query(adm.LogConnection());
    query.exec(QStringLiteral("SELECT UnUsedIndex FROM \"%1\"").arg(log.Table()));
    while (query.next())
        keys << query.value(0).toLongLong();
    NullProgress progress;
    int round = 0;
    for (auto _ : state) {
        QsoGlobalEdit edit;
        edit.OMQTH = QStringLiteral("Town %1").arg(++round);
        edit.QslSentState = 2;
        LogTableWriter writer = adm.CurrentLogWriter();
        GlobalEditRun run(adm.LogWorkQuery(), writer, progress, adm.AbortRequested);
        run.Run(edit, keys);
        if (run.Changed().size() != keys.size())
            state.SkipWithError("not every contact changed");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(keys.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlobalEdit)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace
