// Reading a large ADIF file with the reader every import shares: a log of a
// million contacts from the shared generator, written by this program's
// ADIF writer in UTF-8 and in the Windows code page. Prints records per
// second and megabytes per second.
#include "LogGenerator.h"
#include "core/adif/AdifReader.h"
#include "logbook/formats/adif/AdifWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;
// The generator makes rows in memory; a chunk at a time keeps that small.
constexpr int kChunk = 50'000;

bool WriteLog(const QString& path, TextCodec::Form encoding) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    AdifWriter writer(file, encoding);
    if (!writer.Start({QStringLiteral("Vornik log bench")},
                      {{QStringLiteral("ADIF_VER"), QStringLiteral("3.1.4")}}))
        return false;
    for (int chunk = 0; chunk < kLogSize / kChunk; ++chunk)
        for (const QsoRecord& qso : LogGenerator::Records(kChunk, 1 + chunk))
            if (!writer.Record(qso))
                return false;
    return writer.End();
}

// The two files, written once per run of the program.
const QString& BenchFile(bool codePage) {
    static QTemporaryDir folder;
    static const QString utf8 = folder.filePath("utf8.adi");
    static const QString cp1251 = folder.filePath("cp1251.adi");
    static const bool written =
        WriteLog(utf8, TextCodec::Form::Utf8) && WriteLog(cp1251, TextCodec::Form::CodePage);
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
