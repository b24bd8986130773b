// Start-up with a large station: 50 logs holding 1,000,000 QSOs in all.
// Measures opening the three files plus the upgrade that finds nothing to do,
// and the rate of the log generator that builds the fixture.
#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLogs = 50;
constexpr int kTotalQsos = 1000000;

// One data folder for the whole run, built on first use.
class LargeStation {
public:
    // The station; null with the reason as the benchmark's error when it could not be built.
    static LargeStation* Get(benchmark::State& state) {
        static LargeStation station;
        if (!station.error_.isEmpty()) {
            state.SkipWithError(qPrintable(station.error_));
            return nullptr;
        }
        return &station;
    }

private:
    LargeStation() {
        qputenv("VORNIK_HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        TAdm adm({"vornik"});
        if (!adm.OpenDatabases("admin", "")) {
            error_ = adm.LastDatabaseError;
            return;
        }
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kLogs; ++i) {
            const QString table = QStringLiteral("Log_2024010112%1").arg(i, 4, 10, QChar('0'));
            adm.LogWorkQuery().Exec(
                "INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES (:n, :t, 'Main')",
                {{"n", QStringLiteral("Log %1").arg(i)}, {"t", table}});
            adm.CreateLogTable(table, "Main");
            QSqlDatabase logs = adm.LogConnection();
            LogGenerator::Fill(logs, table, kTotalQsos / kLogs, static_cast<unsigned>(i + 1));
        }
        std::fprintf(stderr, "Fixture: %d QSOs in %d logs generated in %.1f s\n", kTotalQsos, kLogs,
                     timer.elapsed() / 1000.0);
    }

    QTemporaryDir home_;
    QTemporaryDir config_;
    QString error_;
};

void BM_OpenDatabasesWithNoOpUpgrade(benchmark::State& state) {
    if (!LargeStation::Get(state))
        return;
    for (auto _ : state) {
        TAdm adm({"vornik"});
        QElapsedTimer timer;
        timer.start();
        const bool ok = adm.OpenDatabases("admin", "");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!ok)
            state.SkipWithError("OpenDatabases failed");
    }
}
BENCHMARK(BM_OpenDatabasesWithNoOpUpgrade)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LogGenerator(benchmark::State& state) {
    if (!LargeStation::Get(state))
        return;
    TAdm adm({"vornik"});
    adm.OpenDatabases("admin", "");
    QSqlDatabase logs = adm.LogConnection();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        adm.LogWorkQuery().Exec("DELETE FROM Log");
        LogGenerator::Fill(logs, "Log", count, 7);
    }
    adm.LogWorkQuery().Exec("DELETE FROM Log");
    state.SetItemsProcessed(state.iterations() * count);
}
// Into the template, which has no indexes, and into a log table with its fifteen.
BENCHMARK(BM_LogGenerator)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogGeneratorIndexed(benchmark::State& state) {
    if (!LargeStation::Get(state))
        return;
    TAdm adm({"vornik"});
    adm.OpenDatabases("admin", "");
    const QString table = "Log_20240101120000";
    QSqlDatabase logs = adm.LogConnection();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
        LogGenerator::Fill(logs, table, count, 11);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LogGeneratorIndexed)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
