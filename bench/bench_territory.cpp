// Territory look-ups per second over the calls of MASTER.SCP, with portable
// prefixes and operating suffixes mixed in, and the load time of the tables.
#include "core/ProgressSink.h"
#include "platform/DataFolder.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the path of a table shipped in the shared folder; the cached-load benchmarks also use it
// as the source of their copy.
QString TablePath(const char* name) {
    return DataFolder::SharePath() + "db/" + name;
}

struct Tables {
    TPrefixList Countries;
    TProvinceList Provinces;
    TUniqueCallList UniqueCalls;
    // All three tables load in the constructor, so an object of this type is ready for look-ups as
    // soon as it exists.
    Tables() {
        NullProgress silent;
        Countries.Load(TablePath("CountryDataEx.xml"), silent);
        Provinces.Load(TablePath("Province.xml"), silent);
        UniqueCalls.Load(TablePath("UniqueCalls.xml"), silent);
    }
};

// The static is built on the first call and reused afterwards, so the load happens before the
// look-up loop and is not timed with it.
const Tables& SharedTables() {
    static const Tables tables;
    return tables;
}

// Every call of the file; every 7th gets a portable prefix, every 11th a
// portable suffix, every 5th an operating suffix.
QStringList StreamOfCalls() {
    QStringList calls;
    QFile f("/usr/share/hamradio-files/MASTER.SCP");
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    static const char* prefixes[] = {"KH6", "VP2E", "F", "EA8", "JW", "OH0"};
    static const char* suffixes[] = {"/P", "/M", "/QRP", "/3", "/KH6", "/VP9"};
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Trimming drops a carriage return left by the split; the empty piece after a final
        // newline is skipped below.
        const QString call = QString::fromLatin1(line).trimmed();
        if (call.isEmpty() || call.startsWith('#'))
            continue;
        // Only kept calls are counted, so comment and blank lines do not shift the mix.
        ++n;
        // The first matching rule wins, so a call gets one addition at most: call 35 takes a
        // prefix, not an operating suffix, and call 55 a portable suffix. Call 7 gets prefixes[1],
        // giving "VP2E/" before the call.
        if (n % 7 == 0)
            calls.append(QString::fromLatin1(prefixes[n % 6]) + '/' + call);
        else if (n % 11 == 0)
            calls.append(call + QString::fromLatin1(suffixes[3 + n % 3]));
        else if (n % 5 == 0)
            calls.append(call + QString::fromLatin1(suffixes[n % 3]));
        else
            calls.append(call);
    }
    return calls;
}

void BM_FindTerritory(benchmark::State& state) {
    const Tables& t = SharedTables();
    TerritoryFinder finder(t.Countries, t.Provinces, t.UniqueCalls, {"JA", "4L"});
    const QStringList calls = StreamOfCalls();
    // The list is empty when the file cannot be opened or holds no calls; the loop below indexes
    // calls[0] at once, so it must not be reached then.
    if (calls.isEmpty()) {
        state.SkipWithError("MASTER.SCP not found");
        return;
    }
    // A fixed date keeps the work the same whatever day the benchmark runs.
    const QDate date(2023, 6, 1);
    qsizetype i = 0;
    qint64 found = 0;
    for (auto _ : state) {
        // A fresh result for each look-up, so nothing carries over from the previous call; its
        // construction is part of the measured time.
        TFindTerritory r;
        found += finder.FindTerritory(calls[i], date, r);
        benchmark::DoNotOptimize(r);
        if (++i == calls.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found_share"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BM_FindTerritory);

void BM_LoadCountryTable(benchmark::State& state) {
    NullProgress silent;
    for (auto _ : state) {
        // A new list per pass makes each one a full load into an empty table; creating and
        // destroying the list is timed too.
        TPrefixList list;
        list.Load(TablePath("CountryDataEx.xml"), silent);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_LoadCountryTable)->Unit(benchmark::kMillisecond);

void BM_LoadProvinceTable(benchmark::State& state) {
    NullProgress silent;
    for (auto _ : state) {
        TProvinceList list;
        list.Load(TablePath("Province.xml"), silent);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_LoadProvinceTable)->Unit(benchmark::kMillisecond);

void BM_LoadUniqueCallsTable(benchmark::State& state) {
    NullProgress silent;
    for (auto _ : state) {
        TUniqueCallList list;
        list.Load(TablePath("UniqueCalls.xml"), silent);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_LoadUniqueCallsTable)->Unit(benchmark::kMillisecond);

// The tables as a start-up loads them: from the data folder, through the
// cached copy made by the first load.
template <typename List> void LoadFromDataFolder(benchmark::State& state, const char* name) {
    QTemporaryDir home;
    // Set before DataFolder::Path() is asked below, so that the copy goes into the temporary
    // folder.
    qputenv("VORNIK_HOME", home.path().toUtf8());
    // QFile::copy does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(DataFolder::Path() + "db");
    const QString path = DataFolder::Path() + "db/" + name;
    if (!QFile::copy(TablePath(name), path)) {
        state.SkipWithError("the table could not be copied into the data folder");
        return;
    }
    NullProgress silent;
    List first;
    // Kept outside the timed loop, because this load makes the cached copy that the timed ones
    // read.
    first.Load(path, silent);
    for (auto _ : state) {
        List list;
        list.Load(path, silent);
        benchmark::DoNotOptimize(list.Count());
    }
    qunsetenv("VORNIK_HOME");
}

void BM_LoadUniqueCallsTableCached(benchmark::State& state) {
    LoadFromDataFolder<TUniqueCallList>(state, "UniqueCalls.xml");
}
BENCHMARK(BM_LoadUniqueCallsTableCached)->Unit(benchmark::kMillisecond);

void BM_LoadProvinceTableCached(benchmark::State& state) {
    LoadFromDataFolder<TProvinceList>(state, "Province.xml");
}
BENCHMARK(BM_LoadProvinceTableCached)->Unit(benchmark::kMillisecond);

} // namespace
