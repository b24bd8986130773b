// The FCC ULS amateur database as an outside call book: an EN.dat of
// 1.5 million entity lines (the size of the full download, about 250 MB),
// indexed once (lines per second), then looked up by call, half of the calls
// known and half not (look-ups per second; a look-up must stay under 10 ms,
// so above 100 per second). The EN.dat is generated once under /tmp and kept.
#include "SharedBenchObject.h"
#include "core/ExtCallbookFile.h"
#include "lookup/callbook/ExtCallbookDatabases.h"
#include "lookup/callbook/UlsCallbookIndex.h"
#include "lookup/callbook/UlsCallbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 1500000;
const QString kRoot = QStringLiteral("/tmp/vornik_bench_uls_%1/").arg(kLines);

// Line i's call: US prefixes, a call area and a suffix of up to three letters.
// Every tenth call appears twice, an old licence before the new one.
QByteArray LineCall(int i) {
    static const char* const prefixes[] = {"K",  "W",  "N",  "KA", "KB", "KC", "KD", "KE", "KF", "KG",
                                           "KI", "KJ", "KK", "AA", "AB", "AC", "AD", "AE", "AF", "AG"};
    const int unique = i - i / 11; // the eleventh line of each group repeats a call
    int rest = unique / 200;
    QByteArray call = prefixes[unique % 20];
    call += char('0' + (unique / 20) % 10);
    for (int letters = 0; letters < 3; ++letters, rest /= 26)
        call += char('A' + rest % 26);
    return call;
}

bool WriteEnDat(const QString& path) {
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (int i = 0; i < kLines; ++i) {
        const QByteArray call = LineCall(i);
        const QByteArray id = QByteArray::number(1000000 + i);
        block += "EN|" + id + "|||" + call + "|L|L0" + id + "|Surname" + id + ", Given J|Given|J|Surname" +
                 id + "|||||" + QByteArray::number(i % 9000 + 1) + " Main Street Apt " +
                 QByteArray::number(i % 97) + "|Springfield " + QByteArray::number(i % 500) + "|CT|06" +
                 QByteArray::number(100 + i % 900) + "|||000|00" + id + "|I||||||\n";
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    return file.error() == QFileDevice::NoError && QFile::rename(file.fileName(), path);
}

struct BenchUls {
    BenchUls() {
        QDir().mkpath(kRoot);
        ready = QFileInfo::exists(en) || WriteEnDat(en);
        ready = ready && ExtCallbookFile::Write(vaz, {{"ULS", en}});
    }
    const QString en = kRoot + QStringLiteral("EN.dat");
    const QString vaz = kRoot + QStringLiteral("ExtCallbook.vaz");
    const QString cache = kRoot + QStringLiteral("cache");
    bool ready = false;
};

BenchUls* Uls(benchmark::State& state) {
    return SharedBenchObject<BenchUls>(state, "EN.dat could not be written under /tmp");
}

QStringList Calls() {
    QStringList calls;
    for (int i = 0; i < 1000; ++i)
        calls << QString::fromLatin1(i % 2 ? LineCall((i * 7919) % kLines) : LineCall(i) + "/P");
    return calls;
}

void BM_UlsIndexBuild(benchmark::State& state) {
    BenchUls* uls = Uls(state);
    if (!uls)
        return;
    UlsCallbookReader reader([uls] { return uls->cache; });
    UlsCallbookIndex::BuildResult result;
    for (auto _ : state)
        result = UlsCallbookIndex::Build(uls->en, reader.IndexPath(uls->en));
    if (!result.ok)
        state.SkipWithError(qPrintable(result.error));
    state.counters["calls"] = double(result.calls);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * QFileInfo(uls->en).size());
}
BENCHMARK(BM_UlsIndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every listed database as the call analysis asks them: ExtCallbook.vaz read,
// the index found, the line read and turned into the answer.
void BM_UlsExternalCallbooksSearch(benchmark::State& state) {
    BenchUls* uls = Uls(state);
    if (!uls)
        return;
    ExtCallbookDatabases databases([uls] { return uls->vaz; }, [uls] { return uls->cache; });
    if (!QFileInfo::exists(databases.Uls().IndexPath(uls->en)))
        UlsCallbookIndex::Build(uls->en, databases.Uls().IndexPath(uls->en));
    const QStringList calls = Calls();
    qsizetype next = 0;
    int found = 0;
    for (auto _ : state) {
        const QStringList answers = databases.SearchAll(calls[next++ % calls.size()]);
        found += int(answers.size());
        benchmark::DoNotOptimize(answers);
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UlsExternalCallbooksSearch)->Unit(benchmark::kMicrosecond);

} // namespace
