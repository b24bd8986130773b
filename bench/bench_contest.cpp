// The contest window's dupe check on a log of a million contacts: the logged
// calls that begin with the typed call, marked by the repeat rules inside a
// tour, then the master calls, until the 20 lines of the match list are full,
// for typed calls of 0 to 4 characters (to hold under 10 ms each). And the
// master call list from Debian's MASTER.SCP: loading master.txt (under 30 ms)
// and one prefix search (under 20 us).
#include "GridBenchLog.h"
#include "MasterScpCalls.h"
#include "contest/ContestDupeCheck.h"
#include "contest/MasterCallList.h"
#include "data/TAdm.h"
#include "data/log/ContestCallCursor.h"
#include "data/sql/SqlExecutor.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;
constexpr int kVisible = 20;

GridBenchLog& BenchLog() {
    static GridBenchLog log(kLogSize);
    return log;
}

// master.txt written from MASTER.SCP once.
struct MasterFile {
    MasterFile() {
        file = QDir(folder.path()).filePath(QStringLiteral("master.txt"));
        ready = MasterCallList::SeedMasterFile(file, MasterCallList::DebianMasterScp());
        if (ready)
            list.LoadMasterFile(file);
    }
    QTemporaryDir folder;
    QString file;
    MasterCallList list;
    bool ready = false;
};

MasterFile& Master() {
    static MasterFile master;
    return master;
}

// A logged call of the middle of the log, cut to the prefix length.
QString TypedCall(const QString& table, int length) {
    QSqlQuery query(Adm()->LogConnection());
    query.exec(
        QStringLiteral("SELECT CallSign FROM \"%1\" WHERE UnUsedIndex = %2").arg(table).arg(kLogSize / 2));
    return query.next() ? query.value(0).toString().left(length) : QString();
}

void BM_ContestDupeCheck(benchmark::State& state) {
    GridBenchLog& log = BenchLog();
    const SqlExecutor logs(log.Connection(), nullptr);
    const QString call = TypedCall(log.Table(), int(state.range(0)));
    const ContestTour tour{QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC),
                           QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)};
    const ContestWorkingSlot slot{QStringLiteral("14"), QStringLiteral("CW")};
    std::size_t lines = 0;
    for (auto _ : state) {
        ContestCallCursor cursor(logs, log.Table(), call);
        const ContestMatches found =
            ContestDupeCheck::Find(cursor, Master().list, call, kVisible, {true, true}, tour, slot);
        lines = found.Lines.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(QStringLiteral("\"%1\", %2 lines").arg(call).arg(lines).toStdString());
}
BENCHMARK(BM_ContestDupeCheck)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_MasterFileLoad(benchmark::State& state) {
    if (!Master().ready) {
        state.SkipWithError("MASTER.SCP (hamradio-files) is not installed");
        return;
    }
    for (auto _ : state) {
        MasterCallList list;
        list.LoadMasterFile(Master().file);
        benchmark::DoNotOptimize(list);
    }
    state.SetLabel(QStringLiteral("%1 calls").arg(Master().list.Count()).toStdString());
}
BENCHMARK(BM_MasterFileLoad)->Unit(benchmark::kMillisecond);

void BM_MasterPrefixSearch(benchmark::State& state) {
    if (!Master().ready) {
        state.SkipWithError("MASTER.SCP (hamradio-files) is not installed");
        return;
    }
    const QStringList calls = MasterScpCalls();
    qsizetype i = 0;
    for (auto _ : state) {
        const QString prefix = calls.at((i += 7919) % calls.size()).left(3);
        benchmark::DoNotOptimize(Master().list.Matches(prefix, kVisible));
    }
    state.counters["searches/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterPrefixSearch)->Unit(benchmark::kMicrosecond);

} // namespace
