// The contest reports of a large log: the Cabrillo lines of a million
// contacts, the EDI files of a million contacts on the log's bands, and the
// VHF report of 2,000 contacts written as ODT and PDF. The reports are held
// to 1.5 times the time of reading their rows ("x_of_read").
#include "BenchLogModule.h"
#include "GeneratedLogSet.h"
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/NameValueMap.h"
#include "logbook/formats/cabrillo/CabrilloExport.h"
#include "logbook/formats/edi/EdiReport.h"
#include "logbook/formats/vhfreport/VhfReportDocument.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kTable = QStringLiteral("Log_20240101000011");
const QString kSmallTable = QStringLiteral("Log_20240101000012");
constexpr int kVhfQsos = 2000;

class ContestBenchLog : public BenchLogModule {
public:
    static ContestBenchLog& Get() {
        static ContestBenchLog log;
        return log;
    }

private:
    ContestBenchLog() {
        AddLog(kTable, kTable, GeneratedLogSet::QsoCount());
        AddLog(kSmallTable, kSmallTable, kVhfQsos);
        Checkpoint();
    }
};

// The contest columns of every contact read in date order: the part of both
// reports that is reading. The number of rows.
qint64 ReadContestColumns() {
    LogTableCursor cursor(ContestBenchLog::Get().Adm().LogWorkQuery(), kTable);
    QsoRecord qso;
    qint64 rows = 0;
    while (const QsoRowView* row = cursor.NextRow()) {
        ReadContestRowFields(*row, qso);
        ++rows;
    }
    return rows;
}

// Seconds of one walk reading the contest columns of every contact: the
// measure the reports are held to (within 1.5 times of it). Each report walk
// is paired with a read walk just before it, so both meet the same load on a
// shared machine.
double ReadSeconds(benchmark::State& state) {
    state.PauseTiming();
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(ReadContestColumns());
    const double seconds = timer.nsecsElapsed() / 1e9;
    state.ResumeTiming();
    return seconds;
}

NameValueMap CabrilloModes() {
    return NameValueMap::FromText(QStringLiteral("SSB=PH\nCW=CW\nFM=FM\nRTTY=RY\nFT8=DG\nPSK31=DG\n"));
}

void BM_CabrilloOfMillionQsos(benchmark::State& state) {
    ContestBenchLog& log = ContestBenchLog::Get();
    const CabrilloExport writer(CabrilloTemplate::Defaults(), CabrilloModes(), QStringLiteral("UA3AAA"));
    double seconds = 0;
    double readSeconds = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        readSeconds += ReadSeconds(state);
        NullProgress progress;
        QElapsedTimer timer;
        timer.start();
        const CabrilloExport::Result result = writer.Walk(log.Adm().LogWorkQuery(), kTable, progress);
        seconds += timer.nsecsElapsed() / 1e9;
        lines = result.Lines.size();
    }
    state.SetItemsProcessed(state.iterations() * GeneratedLogSet::QsoCount());
    state.counters["lines"] = double(lines);
    state.counters["x_of_read"] = seconds / readSeconds;
    // Aim: a million contacts in 5 s, in proportion for a smaller log.
    state.counters["x_of_5s_aim"] =
        seconds / double(state.iterations()) / (5.0 * GeneratedLogSet::QsoCount() / 1e6);
}
BENCHMARK(BM_CabrilloOfMillionQsos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The walk alone: the contest columns of every contact in date order, the
// part of both reports that is reading.
void BM_ReadContestColumnsOfMillionQsos(benchmark::State& state) {
    ContestBenchLog::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadContestColumns());
    state.SetItemsProcessed(state.iterations() * GeneratedLogSet::QsoCount());
}
BENCHMARK(BM_ReadContestColumnsOfMillionQsos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_EdiOfMillionQsos(benchmark::State& state) {
    ContestBenchLog& log = ContestBenchLog::Get();
    const EdiReport writer(EdiHeaderStore::Defaults(),
                           NameValueMap::FromText(QStringLiteral("SSB=1\nCW=2\nFM=6")),
                           QStringLiteral("UA3AAA"));
    const QString folder = QDir(log.Folder()).filePath(QStringLiteral("EDI/Report/"));
    double seconds = 0;
    double readSeconds = 0;
    qint64 files = 0;
    for (auto _ : state) {
        readSeconds += ReadSeconds(state);
        NullProgress progress;
        QElapsedTimer timer;
        timer.start();
        const EdiReport::Result result = writer.Write(log.Adm().LogWorkQuery(), kTable, folder, progress);
        seconds += timer.nsecsElapsed() / 1e9;
        if (!result.Error.isEmpty()) {
            state.SkipWithError(result.Error.toUtf8().constData());
            return;
        }
        files = result.Files.size();
    }
    state.SetItemsProcessed(state.iterations() * GeneratedLogSet::QsoCount());
    state.counters["files"] = double(files);
    state.counters["x_of_read"] = seconds / readSeconds;
    state.counters["x_of_5s_aim"] =
        seconds / double(state.iterations()) / (5.0 * GeneratedLogSet::QsoCount() / 1e6);
}
BENCHMARK(BM_EdiOfMillionQsos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_VhfReportOf2000Qsos(benchmark::State& state) {
    ContestBenchLog& log = ContestBenchLog::Get();
    const QString base = QDir(log.Folder()).filePath(QStringLiteral("vhf"));
    const QString templatePath = DataFolder::SharePath() + VhfReportDocument::TemplateName();
    double seconds = 0;
    for (auto _ : state) {
        NullProgress progress;
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        QString error;
        bool written = VhfReportDocument::LoadTemplate(document, templatePath, &error);
        VhfReportDocument::ReplacePlaceholders(document, {QStringLiteral("Contest")});
        if (QTextTable* table = VhfReportDocument::FirstTable(document))
            VhfReportDocument::FillTable(
                *table, VhfReportDocument::Rows(log.Adm().LogWorkQuery(), kSmallTable, progress));
        written = written && VhfReportDocument::WriteOdt(document, base + QStringLiteral(".odt"), &error) &&
                  VhfReportDocument::WritePdf(document, base + QStringLiteral(".pdf"), &error);
        seconds += timer.nsecsElapsed() / 1e9;
        if (!written) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kVhfQsos);
    // Aim: 2,000 contacts in 10 s.
    state.counters["x_of_10s_aim"] = seconds / double(state.iterations()) / 10.0;
}
BENCHMARK(BM_VhfReportOf2000Qsos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
