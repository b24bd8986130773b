// The QSL manager list read from a dBase table of 100,000 rows (a fifth of
// its calls twice, with another manager) into a manager table that already
// holds 100,000 rows, half of them for the same calls, with the duplicate
// removal that keeps the newest row of each call (rows per second). The
// data folder is kept under /tmp; the table is set back before each run.
#include "DbfFileWriter.h"
#include "KeptDatabases.h"
#include "SharedBenchObject.h"
#include "core/ProgressSink.h"
#include "data/log/QslManagerList.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/qsl/QslManagerFiles.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace {

constexpr int kRows = 100000;
const QString kRoot = QStringLiteral("/tmp/vornik_bench_qsl_managers_%1/").arg(kRows);

// Call i: prefixes of many countries, a digit and up to three letters.
QString ManagedCall(int i) {
    static const char* const prefixes[] = {"3W", "5P", "9A", "A6", "C6", "D4", "E5", "FO", "J8", "V5", "ZS", "YB"};
    QString suffix;
    for (int rest = i / 120, letters = 0; letters < 3; ++letters, rest /= 26)
        suffix += QChar('A' + rest % 26);
    return QLatin1String(prefixes[i % 12]) + QString::number((i / 12) % 10) + suffix;
}

class BenchManagers {
public:
    BenchManagers() {
        if (!ready)
            return;
        dbf = kRoot + QStringLiteral("managers.dbf");
        if (!QFileInfo::exists(dbf)) {
            QList<QStringList> records;
            records.reserve(kRows);
            for (int i = 0; i < kRows; ++i) {
                // Every fifth row repeats the call of the row before it.
                const int call = i % 5 == 4 ? i - 1 : i;
                records.append({ManagedCall(call), QStringLiteral("MGR%1").arg(i % 997), QStringLiteral("2019-%1").arg(i % 12 + 1),
                                i % 7 ? QString() : QStringLiteral("direct only"), QStringLiteral("bench")});
            }
            ready = WriteDbfFile(dbf, {{"CALL", 16}, {"MANAGER", 12}, {"YEAR", 16}, {"NOTE", 114}, {"AUTHOR", 11}},
                                 records, "IBM866");
        }
        for (int i = 0; i < kRows; ++i)
            existing.append({ManagedCall(i * 2), QStringLiteral("OLD%1").arg(i % 101), QString(), QString(), QString()});
    }

    KeptDatabases kept{kRoot, QStringLiteral("Amgr"), 0, [](const SqlExecutor&) {}};
    TAdm& adm = kept.adm;
    bool ready = kept.ready;
    QString dbf;
    QList<QslManagerList::Entry> existing;
};

void BM_ManagerDbfImport(benchmark::State& state) {
    BenchManagers* bench = SharedBenchObject<BenchManagers>(state, "the manager table could not be prepared");
    if (!bench)
        return;
    const SqlExecutor& db = bench->adm.WorkConnection();
    NullProgress progress;
    bool abort = false;
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QslManagerList::DeleteAll(db);
        QslManagerList::Import(db, bench->existing);
        state.ResumeTiming();
        const bool done = QslManagerFiles(db, progress, abort).ImportDbf(bench->dbf);
        benchmark::DoNotOptimize(done);
        state.PauseTiming();
        kept = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Amgr")).toInt();
        state.ResumeTiming();
    }
    state.counters["rows kept"] = kept;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ManagerDbfImport)->Unit(benchmark::kMillisecond);

} // namespace
