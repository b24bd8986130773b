// Territory recomputation (the territory maintenance run) over a log of a million
// generated contacts: contacts per second on a log whose territories all need
// writing, and on a log already recomputed (nothing to write). The generated
// log is built once under /tmp and copied for every measured run.
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/maintenance/LogMaintenanceJobs.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceStartup.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <benchmark/benchmark.h>

namespace {

const QString kTable = QStringLiteral("Log_20240101120000");
// VORNIK_BENCH_QSOS sets another size for a quick look; each size has its own folder.
const int kQsos = qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS")
                      ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                      : LogGenerator::DefaultCount;
const QString kRoot = QStringLiteral("/tmp/vornik_bench_maintenance_%1/").arg(kQsos);

void UseFolder(const QString& folder) {
    QDir().mkpath(folder);
    qputenv("VORNIK_HOME", folder.toUtf8());
    qputenv("XDG_CONFIG_HOME", (kRoot + "config").toUtf8());
    DataFolder::EnsureSeeded();
}

// The generated log, made on the first run and kept for later ones.
bool EnsurePristineLog() {
    const QString folder = kRoot + "pristine/";
    UseFolder(folder);
    TAdm adm({"vornik"});
    SetAdm(&adm);
    bool ready = adm.OpenDatabases("admin", "");
    if (ready && adm.LogWorkQuery().Scalar("SELECT count(*) FROM Aconfig").toInt() == 0) {
        adm.LogWorkQuery().Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet, QSLInfo) "
                                "VALUES ('Bench', :t, 'Bench', 'via bureau')",
                                {{"t", kTable}});
        adm.CreateLogTable(kTable, "Bench");
        QSqlDatabase logs = adm.LogConnection();
        LogGenerator::Fill(logs, kTable, kQsos);
    }
    ready =
        ready &&
        adm.LogWorkQuery().Scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(kTable)).toInt() == kQsos;
    adm.CloseDatabases();
    SetAdm(nullptr);
    return ready;
}

// The database folder "DB" is the seeded "db" folder: names resolve ignoring case.
// A -wal or -shm left by an earlier run would be read with the fresh copy and
// make it look damaged, so they go first. False when a file cannot be copied.
bool CopyPristineLog() {
    for (const char* name : {"DB/DB.mdb", "DB/logs.mdb", "DB/awards.mdb"}) {
        qputenv("VORNIK_HOME", (kRoot + "pristine/").toUtf8());
        const QString from = DataFolder::Resolve(QString::fromLatin1(name));
        qputenv("VORNIK_HOME", (kRoot + "work/").toUtf8());
        const QString to = DataFolder::Resolve(QString::fromLatin1(name));
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(to + QLatin1String(suffix));
        if (!QFile::copy(from, to))
            return false;
    }
    return true;
}

void RecomputeTerritories(TAdm& adm) {
    FormStorage storage;
    LogMaintenanceHooks hooks;
    hooks.CurrentLogFileName = [] { return kTable; };
    hooks.OpenFile = [](const QString&) {};
    LogMaintenanceJobs(adm, storage, hooks).UpdateLogData(MaintenanceKind::Territory);
}

void RunTerritory(benchmark::State& state, bool fresh) {
    if (!EnsurePristineLog()) {
        state.SkipWithError("the generated log could not be built");
        return;
    }
    UseFolder(kRoot + "work/");
    TAdm adm({"vornik"});
    SetAdm(&adm);
    ReferenceStartup references(adm);
    references.LoadAll();
    // Errors are the benchmark's result, not an abort of the whole run.
    auto reopen = [&]() -> bool {
        adm.CloseDatabases();
        if (!CopyPristineLog()) {
            state.SkipWithError("the generated log could not be copied");
            return false;
        }
        if (!adm.OpenDatabases("admin", "")) {
            state.SkipWithError(adm.LastDatabaseError.toUtf8().constData());
            return false;
        }
        return true;
    };
    auto recompute = [&]() -> bool {
        try {
            RecomputeTerritories(adm);
            return true;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        } catch (...) {
            state.SkipWithError("the maintenance run failed");
        }
        return false;
    };
    bool ok = reopen() && (fresh || recompute());
    for (auto _ : state) {
        if (!ok)
            break;
        if (fresh) {
            state.PauseTiming();
            ok = reopen();
            state.ResumeTiming();
            if (!ok)
                break;
        }
        ok = recompute();
    }
    adm.CloseDatabases();
    SetAdm(nullptr);
    state.SetItemsProcessed(state.iterations() * kQsos);
}

// Every contact's territory columns are written (the generated log has none of them right).
void BM_TerritoryRecomputationFirstRun(benchmark::State& state) {
    RunTerritory(state, true);
}
BENCHMARK(BM_TerritoryRecomputationFirstRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A second run over the same log: everything read and looked up, nothing written.
void BM_TerritoryRecomputationNothingToWrite(benchmark::State& state) {
    RunTerritory(state, false);
}
BENCHMARK(BM_TerritoryRecomputationNothingToWrite)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
