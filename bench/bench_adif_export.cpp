// ADIF export of a log of a million contacts, in the full form with the own
// call and the mode table's ADIF names, as the range export and the save at
// exit write it: QSOs per second, and the time of the whole file.
#include "BenchLogModule.h"
#include "GeneratedLogSet.h"
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kTable = QStringLiteral("Log_20240101000009");

// Contacts of the log: a million unless VORNIK_BENCH_QSOS asks for fewer.
int QsoCount() {
    return GeneratedLogSet::QsoCount();
}

class ExportBenchLog : public BenchLogModule {
public:
    static ExportBenchLog& Get() {
        static ExportBenchLog log;
        return log;
    }

private:
    ExportBenchLog() {
        AddLog(kTable, QStringLiteral("Bench"), QsoCount());
        // A log at rest lives in its file, not in the write-ahead log.
        Checkpoint();
    }
};

AdifExportRequest FullRequest(const SqlExecutor& logs) {
    AdifExportRequest request;
    request.Table = kTable;
    request.Style.Operator = QStringLiteral("UA3AAA");
    request.Style.AdifModes = ModeTable::AdifNames(logs);
    request.VersionText = QStringLiteral("1.0");
    request.Created = QDateTime::currentDateTime();
    return request;
}

// The limit of a save: the same rows in the same order, each column's text
// written as the engine holds it ("name=text" lines), with no conversion.
// Seconds it took, or a negative number on an error.
double PlainFormattedWrite(sqlite3* db, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray sql =
        QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
            .arg(kTable)
            .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return -1.0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        sqlite3_finalize(statement);
        return -1.0;
    }
    const int columns = sqlite3_column_count(statement);
    QByteArray block;
    block.reserve(1 << 17);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            if (!text)
                continue;
            block += sqlite3_column_name(statement, i);
            block += '=';
            block.append(text, sqlite3_column_bytes(statement, i));
            block += ' ';
        }
        block += "\r\n";
        if (block.size() > (1 << 16)) {
            file.write(block);
            block.resize(0);
        }
    }
    file.write(block);
    sqlite3_finalize(statement);
    return timer.nsecsElapsed() / 1e9;
}

// The save at exit of the whole log against the plain write of the same rows.
// One export of the whole log in seconds; -1 after reporting the failure to the benchmark.
double TimedExport(benchmark::State& state, const SqlExecutor& logs, const AdifExportRequest& request,
                   const QString& path) {
    NullProgress progress;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (LogAdifExport::Export(logs, request, path, progress, nullptr, &error) !=
        LogAdifExport::Outcome::Written) {
        state.SkipWithError(error.toUtf8().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_SaveAtExitAgainstPlainWrite(benchmark::State& state) {
    ExportBenchLog& log = ExportBenchLog::Get();
    const SqlExecutor& logs = log.Adm().LogWorkQuery();
    const AdifExportRequest request = FullRequest(logs);
    const QString path = QDir(log.Folder()).filePath(QStringLiteral("all_auto.adi"));
    const QString plainPath = QDir(log.Folder()).filePath(QStringLiteral("plain.txt"));
    double save = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        const double seconds = TimedExport(state, logs, request, path);
        if (seconds < 0)
            return;
        save += seconds;
        const double plainSeconds = PlainFormattedWrite(logs.Handle(), plainPath);
        if (plainSeconds < 0) {
            state.SkipWithError("the plain write failed");
            return;
        }
        plain += plainSeconds;
    }
    state.counters["save_QSOs_per_s"] = double(state.iterations()) * QsoCount() / save;
    state.counters["plain_QSOs_per_s"] = double(state.iterations()) * QsoCount() / plain;
    state.counters["save_to_plain_ratio"] = save / plain;
}
BENCHMARK(BM_SaveAtExitAgainstPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The argument is the number of threads; 0 takes the export's own choice.
void BM_ExportMillionQsosToAdif(benchmark::State& state) {
    ExportBenchLog& log = ExportBenchLog::Get();
    const SqlExecutor& logs = log.Adm().LogWorkQuery();
    AdifExportRequest request = FullRequest(logs);
    if (state.range(0) > 0)
        request.Threads = int(state.range(0));
    const QString path = QDir(log.Folder()).filePath(QStringLiteral("all.adi"));
    double seconds = 0.0;
    for (auto _ : state) {
        const double once = TimedExport(state, logs, request, path);
        if (once < 0)
            return;
        seconds += once;
    }
    state.SetItemsProcessed(state.iterations() * QsoCount());
    state.counters["fileMB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["threads"] = request.Threads;
    // Aim: a million contacts in 3 s, in proportion for a smaller log.
    state.counters["x_of_3s_aim"] = seconds / double(state.iterations()) / (3.0 * QsoCount() / 1e6);
}
BENCHMARK(BM_ExportMillionQsosToAdif)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The walk over the log alone, the part of the export that is reading.
void BM_ReadMillionQsosInDateOrder(benchmark::State& state) {
    const SqlExecutor& logs = ExportBenchLog::Get().Adm().LogWorkQuery();
    for (auto _ : state) {
        LogTableCursor cursor(logs, kTable);
        QsoRecord qso;
        qint64 rows = 0;
        while (cursor.Next(qso))
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * QsoCount());
}
BENCHMARK(BM_ReadMillionQsosInDateOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same walk as the export reads it: each stored row's texts as the engine
// holds them, no record built. What is left of the export beyond this is writing.
void BM_ReadMillionRowsInDateOrder(benchmark::State& state) {
    const SqlExecutor& logs = ExportBenchLog::Get().Adm().LogWorkQuery();
    QString QsoRecord::*const texts[] = {&QsoRecord::CallSign, &QsoRecord::QSOTime, &QsoRecord::QSOBand,
                                         &QsoRecord::QSOMode,  &QsoRecord::OMName,  &QsoRecord::OMQTH,
                                         &QsoRecord::Grid,     &QsoRecord::DXCC,    &QsoRecord::QSLInfo};
    for (auto _ : state) {
        LogTableCursor cursor(logs, kTable);
        qint64 bytes = 0;
        while (const QsoRowView* row = cursor.NextRow()) {
            for (const auto text : texts)
                bytes += row->Utf8(text).size();
            bytes += row->Date(&QsoRecord::QSODate).day();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * QsoCount());
}
BENCHMARK(BM_ReadMillionRowsInDateOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
