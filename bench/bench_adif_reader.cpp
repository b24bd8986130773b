// Reading a large ADIF file with the reader every import shares: a log of a
// million contacts from the shared generator, written by this program's
// ADIF writer in UTF-8 and in the Windows code page. Prints records per
// second and megabytes per second.
#include "AdifBenchFile.h"
#include "core/adif/AdifReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;

// The two files, written once per run of the program.
const QString& BenchFile(bool codePage) {
    static QTemporaryDir folder;
    static const QString utf8 = folder.filePath("utf8.adi");
    static const QString cp1251 = folder.filePath("cp1251.adi");
    static const bool written = AdifBenchFile::Write(utf8, kLogSize, TextCodec::Form::Utf8) &&
                                AdifBenchFile::Write(cp1251, kLogSize, TextCodec::Form::CodePage);
    static const QString none;
    return written ? (codePage ? cp1251 : utf8) : none;
}

void BM_ReadAdifFile(benchmark::State& state, bool codePage) {
    const QString& path = BenchFile(codePage);
    if (path.isEmpty()) {
        state.SkipWithError("the bench file cannot be written");
        return;
    }
    qint64 records = 0;
    qint64 problems = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        AdifReader reader;
        QObject::connect(&reader, &AdifReader::ProblemFound, [&problems](const AdifProblem&) { ++problems; });
        reader.Start(file);
        AdifRecord record;
        records = 0;
        while (reader.Next(record))
            ++records;
    }
    const double megabytes = double(QFile(path).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = double(records);
    state.counters["problems"] = double(problems);
    state.counters["file_MB"] = megabytes;
    state.counters["MB_per_s"] =
        benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ReadAdifFile, utf8_export, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadAdifFile, cp1251, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
