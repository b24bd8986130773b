// Reading a large ADIF file with the reader every import shares: a log of a
// million contacts from the shared generator, written by this program's
// exporter in UTF-8, and the same log in the Windows code page. Prints
// records per second and megabytes per second.
#include "LogGenerator.h"
#include "core/adif/AdifReader.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLogSize = 1'000'000;
// The generator makes rows in memory; a chunk at a time keeps that small.
constexpr int kChunk = 50'000;

// One record line in the code page; letters it lacks (ü, é) lose their marks.
QByteArray CodePageLine(const QString& line) {
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(line);
    if (!encoder.hasError())
        return bytes;
    QString plain = line.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return QStringEncoder("windows-1251").encode(plain);
}

bool WriteLog(const QString& path, bool codePage) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("Vornik log bench\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n");
    for (int chunk = 0; chunk < kLogSize / kChunk; ++chunk) {
        for (const QsoRecord& qso : LogGenerator::Records(kChunk, 1 + chunk)) {
            const QString line = LogAdifExport::AdifRecord(qso) + QStringLiteral("\r\n");
            const QByteArray bytes = codePage ? CodePageLine(line) : line.toUtf8();
            if (file.write(bytes) != bytes.size())
                return false;
        }
    }
    return true;
}

// The two files, written once per run of the program.
const QString& BenchFile(bool codePage) {
    static QTemporaryDir folder;
    static const QString utf8 = folder.filePath("utf8.adi");
    static const QString cp1251 = folder.filePath("cp1251.adi");
    static const bool written = WriteLog(utf8, false) && WriteLog(cp1251, true);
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
