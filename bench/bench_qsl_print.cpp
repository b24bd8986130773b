// "QSL Print" of 10,000 queued contacts in a log of a million: contacts
// written into print-queue files and marked sent per second, from the query
// of the queued rows to the committed marks (every file saved whole and
// synced). The aim is the run within 5 s, 2,000 contacts per second.
#include "GridBenchLog.h"
#include "core/ProgressSink.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/qsl/QslPrintQueueFolder.h"
#include "logbook/qsl/QslPrintRun.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;
constexpr int kQueued = 10'000;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

// Every hundredth contact queued, every other contact in another state.
void QueueContacts(const SqlExecutor& logs, const QString& table) {
    logs.Exec(QStringLiteral("UPDATE \"%1\" SET QSLSentAdv = CASE WHEN UnUsedIndex % %2 = 0 THEN 'Q' ELSE 'F' END "
                             "WHERE QSLSentAdv = 'Q' OR UnUsedIndex % %2 = 0")
                  .arg(table)
                  .arg(kLogSize / kQueued));
}

void BM_QslPrint(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    TAdm& adm = *Adm();
    adm.CurrentLog.LogFileName = log.Table();
    adm.CurrentLog.CallSign = QStringLiteral("UA3AAA");
    QslPrintRun::Options options;
    options.Folder = QslPrintQueueFolder::PathIn(adm.ProgramDir);
    options.Line.Operator = QStringLiteral("UA3AAA");
    options.Line.Today = QDate(2024, 5, 1);
    options.Line.MessageNoCard = QStringLiteral("TNX for QSO and PSE QSL. 73!");
    options.Line.MessageCard = QStringLiteral("TNX for QSO and QSL. 73!");
    options.Line.Country = [](const QString& call) {
        TFindTerritory territory;
        return Adm()->FindTerritory(call, QDate(2024, 5, 1), territory) ? territory.Country : QString();
    };
    NullProgress progress;
    qint64 files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QueueContacts(adm.LogWorkQuery(), log.Table());
        QDir(options.Folder).removeRecursively();
        state.ResumeTiming();
        const QslPrintRun::Outcome outcome = QslPrintRun(adm, progress, adm.AbortRequested).Run(options);
        if (outcome.Printed != kQueued || !outcome.Failures.isEmpty())
            state.SkipWithError("not every queued contact was printed");
        files = outcome.WrittenFiles.size();
    }
    state.counters["QSOs/s"] =
        benchmark::Counter(double(kQueued) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["files"] = double(files);
}
BENCHMARK(BM_QslPrint)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace
