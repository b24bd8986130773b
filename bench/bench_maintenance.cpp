// Territory recomputation (the territory maintenance run) over a log of a million
// generated contacts, beside its limit measured in the same run: reading every
// row of the log in its order. Contacts per second on a log whose territories
// all need writing, and on a log already recomputed (nothing to write); each
// run works on a copy of the kept log in a folder of its own.
#include "KeptLogFolder.h"
#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "reference/ReferenceStartup.h"
#include "widgets/FormStorage.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// VORNIK_BENCH_QSOS sets another size for a quick look; each size has its own kept log.
const int kQsos = qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS")
                      ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                      : LogGenerator::DefaultCount;

const KeptLogFolder& Kept() {
    static const KeptLogFolder kept(QStringLiteral("maintenance"), kQsos);
    return kept;
}

// Seconds of the limit, measured by the first benchmark of the run.
double& ReadEveryRowSeconds() {
    static double seconds = 0;
    return seconds;
}

// A copy of the kept log in a folder of its own, opened by a data module.
class WorkCopy {
public:
    explicit WorkCopy(benchmark::State& state) {
        if (!Kept().Ready()) {
            state.SkipWithError(qPrintable(Kept().Error()));
            return;
        }
        QString error;
        if (!folder_.isValid() || !Kept().UseCopyIn(folder_.path(), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases("admin", "")) {
            state.SkipWithError(qPrintable(adm_->LastDatabaseError));
            return;
        }
        ready_ = true;
    }
    ~WorkCopy() {
        if (adm_)
            adm_->CloseDatabases();
        SetAdm(nullptr);
    }
    bool Ready() const { return ready_; }
    TAdm& Adm() { return *adm_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TAdm> adm_;
    bool ready_ = false;
};

// The limit: every column of every row read in the log's order by a bare prepared statement.
void BM_ReadEveryRowInLogOrder(benchmark::State& state) {
    WorkCopy copy(state);
    if (!copy.Ready())
        return;
    sqlite3* db = copy.Adm().LogWorkQuery().Handle();
    const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY QSODate, QSOTime, UnUsedIndex")
                               .arg(KeptLogFolder::Table())
                               .toUtf8();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        qint64 bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                sqlite3_column_text(statement, c);
                bytes += sqlite3_column_bytes(statement, c);
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
        ReadEveryRowSeconds() = timer.nsecsElapsed() / 1e9;
    }
    state.SetItemsProcessed(state.iterations() * kQsos);
}
BENCHMARK(BM_ReadEveryRowInLogOrder)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

bool RecomputeTerritories(TAdm& adm, benchmark::State& state) {
    FormStorage storage;
    LogMaintenanceHooks hooks;
    hooks.CurrentLogFileName = [] { return KeptLogFolder::Table(); };
    hooks.OpenFile = [](const QString&) {};
    // Errors are the benchmark's result, not an abort of the whole run.
    try {
        LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::Territory);
        return true;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    } catch (...) {
        state.SkipWithError("the maintenance run failed");
    }
    return false;
}

// Every contact's territory columns are written (the generated log has none of
// them right); aim: under 10 s, reported as its share of that.
void BM_TerritoryRecomputationFirstRun(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<WorkCopy>(state);
        std::unique_ptr<ReferenceStartup> references;
        if (copy->Ready()) {
            references = std::make_unique<ReferenceStartup>(copy->Adm());
            references->LoadAll();
        }
        state.ResumeTiming();
        if (!copy->Ready())
            break;
        QElapsedTimer timer;
        timer.start();
        if (!RecomputeTerritories(copy->Adm(), state))
            break;
        seconds = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        references.reset();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQsos);
    state.counters["x_of_10s"] = seconds / 10.0;
    if (ReadEveryRowSeconds() > 0)
        state.counters["x_read_every_row"] = seconds / ReadEveryRowSeconds();
}
BENCHMARK(BM_TerritoryRecomputationFirstRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A second run over the same log: everything read and looked up, nothing
// written; aim: within 3x of reading every row.
void BM_TerritoryRecomputationNothingToWrite(benchmark::State& state) {
    WorkCopy copy(state);
    if (!copy.Ready())
        return;
    ReferenceStartup references(copy.Adm());
    references.LoadAll();
    if (!RecomputeTerritories(copy.Adm(), state))
        return;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!RecomputeTerritories(copy.Adm(), state))
            break;
        seconds = timer.nsecsElapsed() / 1e9;
    }
    state.SetItemsProcessed(state.iterations() * kQsos);
    // The aim is 3x; the counter is that share (1 is on the aim).
    if (ReadEveryRowSeconds() > 0) {
        state.counters["x_read_every_row"] = seconds / ReadEveryRowSeconds();
        state.counters["x_of_3x_aim"] = seconds / ReadEveryRowSeconds() / 3.0;
    }
}
BENCHMARK(BM_TerritoryRecomputationNothingToWrite)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
