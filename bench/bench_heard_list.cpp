// Callign_list.dat of 10,000 rows: reading it into the list and writing it
// back, as the heard-stations window does when it opens and closes.
#include "logbook/entry/CallsignList.h"
#include "logbook/entry/CallsignListFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

std::vector<CallsignListFile::Record> Rows() {
    std::vector<CallsignListFile::Record> rows;
    for (int i = 0; i < kRows; ++i) {
        CallsignListFile::Record record;
        const qint64 hz = 7000000 + qint64(i) * 100;
        record.Texts = {QStringLiteral("QQ%1QQ").arg(i), QString::number(hz / 10), "12:00:00", "CW", "0",
                        QString::number(hz), "0", "8388608", "Иван", "Москва", "0", "KO85", "EU-001", "",
                        "MO", "", "", "", ""};
        rows.push_back(std::move(record));
    }
    return rows;
}

void BM_ReadHeardList(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Callign_list.dat");
    CallsignListFile::Write(path, Rows());
    for (auto _ : state) {
        CallsignList list;
        list.SetRecords(CallsignListFile::Read(path).Records);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadHeardList)->Unit(benchmark::kMillisecond);

void BM_WriteHeardList(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Callign_list.dat");
    CallsignList list;
    list.SetRecords(Rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(CallsignListFile::Write(path, list.Records()));
    state.counters["rows/s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteHeardList)->Unit(benchmark::kMillisecond);

} // namespace
