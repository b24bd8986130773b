// The global edit over 120,000 and 1,000,000 selected contacts of a log of a
// million: contacts changed per second through the write path (derived
// columns, width checks, one transaction, the worked index told once), beside
// SQLite's own single UPDATE of the same columns of the same rows, the
// yardstick, timed beside each run. The ratio of the two times is what counts
// (x_bare_update; the aim is under 3). The QSL marks of the log grid's
// menu go the same way and are timed beside them.
#include "GridBenchLog.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/edit/GlobalEditRun.h"
#include "logbook/qsl/QslMarking.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

// The first count keys of the log in key order.
QList<qint64> FirstKeys(const QString& table, int count) {
    QList<qint64> keys;
    QSqlQuery query(Adm()->LogConnection());
    query.exec(
        QStringLiteral("SELECT UnUsedIndex FROM \"%1\" ORDER BY UnUsedIndex LIMIT %2").arg(table).arg(count));
    while (query.next())
        keys << query.value(0).toLongLong();
    return keys;
}

void Rate(benchmark::State& state, qsizetype rows) {
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The yardstick: the same columns set over the same rows by one statement; its
// seconds. Its texts differ from the global edit's, so each of them changes every row.
double BareUpdate(const QList<qint64>& keys, int round) {
    const SqlExecutor& logs = Adm()->LogWorkQuery();
    QElapsedTimer timer;
    timer.start();
    SqlTransaction transaction(logs);
    logs.Exec(QStringLiteral("UPDATE \"%1\" SET OMQTH = :q, QSLSentAdv = :a, QSLSent = 0 "
                             "WHERE UnUsedIndex BETWEEN :f AND :l")
                  .arg(BenchLog().Table()),
              {{QStringLiteral("q"), QStringLiteral("Bare %1").arg(round)},
               {QStringLiteral("a"), round % 2 ? QStringLiteral("Q") : QStringLiteral("P")},
               {QStringLiteral("f"), keys.first()},
               {QStringLiteral("l"), keys.last()}});
    transaction.Commit();
    return timer.nsecsElapsed() / 1e9;
}

// A run over the keys beside the bare UPDATE over them, by turns first and
// second, so both meet the same cache and the same load; the ratio of their
// times is the counter x_bare_update (the aim is under 3).
template <typename RunOnce>
void TimeBesideBareUpdate(benchmark::State& state, const QList<qint64>& keys, RunOnce runOnce) {
    double seconds = 0;
    double bareSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        if (round % 2)
            bareSeconds += BareUpdate(keys, round);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        runOnce(round);
        seconds += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (round % 2 == 0)
            bareSeconds += BareUpdate(keys, round);
        state.ResumeTiming();
    }
    Rate(state, keys.size());
    if (bareSeconds > 0)
        state.counters["x_bare_update"] = seconds / bareSeconds;
}

// The bare UPDATE alone.
void BM_BareUpdate(benchmark::State& state) {
    const QList<qint64> keys = FirstKeys(BenchLog().Table(), int(state.range(0)));
    int round = 0;
    for (auto _ : state)
        BareUpdate(keys, ++round);
    Rate(state, keys.size());
}
BENCHMARK(BM_BareUpdate)->Arg(120'000)->Arg(kLogSize)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_GlobalEdit(benchmark::State& state) {
    const QString table = BenchLog().Table(); // opens the data module first
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = table;
    const QList<qint64> keys = FirstKeys(BenchLog().Table(), int(state.range(0)));
    NullProgress progress;
    TimeBesideBareUpdate(state, keys, [&](int round) {
        QsoGlobalEdit edit;
        edit.OMQTH = QStringLiteral("Town %1").arg(round);
        edit.QslSentState = round % 2 ? 2 : 1;
        LogTableWriter writer = adm.CurrentLogWriter();
        GlobalEditRun run(adm.LogWorkQuery(), writer, progress, adm.AbortRequested);
        run.Run(edit, keys);
        if (run.Changed().size() != keys.size())
            state.SkipWithError("not every contact changed");
    });
}
BENCHMARK(BM_GlobalEdit)->Arg(120'000)->Arg(kLogSize)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// "Queued" and "Wasn't sent" by turns on the same rows.
void BM_QslMarking(benchmark::State& state) {
    const QString table = BenchLog().Table(); // opens the data module first
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = table;
    const QList<qint64> keys = FirstKeys(BenchLog().Table(), int(state.range(0)));
    QList<QslMarkTarget> targets;
    for (qint64 key : keys)
        targets.append({BenchLog().Table(), key});
    NullProgress progress;
    TimeBesideBareUpdate(state, keys, [&](int round) {
        QslMarking marking(adm, progress, adm.AbortRequested);
        const QslMark mark = round % 2 ? QslMark::Queued : QslMark::WasntSent;
        if (marking.Run(mark, targets, QDate(2024, 5, 1)) != targets.size())
            state.SkipWithError("not every contact marked");
    });
}
BENCHMARK(BM_QslMarking)->Arg(120'000)->Arg(kLogSize)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace
