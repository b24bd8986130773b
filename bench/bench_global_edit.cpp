// The global edit over 120,000 and 1,000,000 selected contacts of a log of a
// million: contacts changed per second through the write path (derived
// columns, width checks, one transaction, the worked index told once), beside
// SQLite's own single UPDATE of the same columns of the same rows, the
// yardstick. The ratio of the two times is what counts. The QSL marks of the
// log grid's menu go the same way and are timed beside them.
#include "GridBenchLog.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/edit/GlobalEditRun.h"
#include "logbook/qsl/QslMarking.h"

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
    query.exec(QStringLiteral("SELECT UnUsedIndex FROM \"%1\" ORDER BY UnUsedIndex LIMIT %2").arg(table).arg(count));
    while (query.next())
        keys << query.value(0).toLongLong();
    return keys;
}

void Rate(benchmark::State& state, qsizetype rows) {
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GlobalEdit(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = log.Table();
    const QList<qint64> keys = FirstKeys(log.Table(), int(state.range(0)));
    NullProgress progress;
    int round = 0;
    for (auto _ : state) {
        QsoGlobalEdit edit;
        edit.OMQTH = QStringLiteral("Town %1").arg(++round);
        edit.QslSentState = round % 2 ? 2 : 1;
        LogTableWriter writer = adm.CurrentLogWriter();
        GlobalEditRun run(adm.LogWorkQuery(), writer, progress, adm.AbortRequested);
        run.Run(edit, keys);
        if (run.Changed().size() != keys.size())
            state.SkipWithError("not every contact changed");
    }
    Rate(state, keys.size());
}
BENCHMARK(BM_GlobalEdit)->Arg(120'000)->Arg(kLogSize)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// "Queued" and "Wasn't sent" by turns on the same rows.
void BM_QslMarking(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = log.Table();
    QList<QslMarkTarget> targets;
    for (qint64 key : FirstKeys(log.Table(), int(state.range(0))))
        targets.append({log.Table(), key});
    NullProgress progress;
    int round = 0;
    for (auto _ : state) {
        QslMarking marking(adm, progress, adm.AbortRequested);
        const QslMark mark = ++round % 2 ? QslMark::Queued : QslMark::WasntSent;
        if (marking.Run(mark, targets, QDate(2024, 5, 1)) != targets.size())
            state.SkipWithError("not every contact marked");
    }
    Rate(state, targets.size());
}
BENCHMARK(BM_QslMarking)->Arg(120'000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// The same columns set by one statement over the same rows.
void BM_BareUpdate(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    const SqlExecutor& logs = Adm()->LogWorkQuery();
    const QList<qint64> keys = FirstKeys(log.Table(), int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        SqlTransaction transaction(logs);
        logs.Exec(QStringLiteral("UPDATE \"%1\" SET OMQTH = :q, QSLSentAdv = :a, QSLSent = 0 "
                                 "WHERE UnUsedIndex BETWEEN :f AND :l")
                      .arg(log.Table()),
                  {{QStringLiteral("q"), QStringLiteral("Town %1").arg(round)},
                   {QStringLiteral("a"), round % 2 ? QStringLiteral("Q") : QStringLiteral("P")},
                   {QStringLiteral("f"), keys.first()},
                   {QStringLiteral("l"), keys.last()}});
        transaction.Commit();
    }
    Rate(state, keys.size());
}
BENCHMARK(BM_BareUpdate)->Arg(120'000)->Arg(kLogSize)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace
