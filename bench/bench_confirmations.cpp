// The LoTW services over a log set of a million QSOs in five logs: a LoTW
// report of 20,000 confirmations applied (matching by base call on each log's
// index, the marks in one transaction), reported as records per second and
// the seconds of the whole report; and the upload file of 100,000 unsent QSOs
// read and written, as QSOs per second; and a LoTW report file of 480,000
// records (about 50 MB) read as it is matched, as the resident memory it
// needs above the start and the memory it leaves behind.
#include "BenchLogModule.h"
#include "GeneratedLogSet.h"
#include "LogGenerator.h"
#include "ProcessMemory.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/services/ConfirmationApply.h"
#include "logbook/services/lotw/LotwUploadFile.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures applying LoTW confirmations and writing the upload file on one generated log set that
// all three benchmarks share. What one benchmark writes to the logs is still there for the next,
// so each runs its own UPDATE on the LoTW column it depends on before the work it measures. The
// records to apply, in memory or in a file, are made from the logs' own rows, so they have QSOs to
// match.
constexpr int kLogs = 5;
constexpr int kReportRecords = 20'000;
constexpr int kUnsent = 100'000;

// The index becomes the last digit, so log 3 is Log_20240101000013. Filling, querying and updating
// all go through this name to reach the same table.
QString BenchTable(int i) {
    return QStringLiteral("Log_2024010100001%1").arg(i);
}

class ConfirmationBenchSet : public BenchLogModule {
public:
    static ConfirmationBenchSet& Get() {
        // Built at the first call and kept until the program ends, so the cost of generating the
        // logs is paid once and falls outside the timed loops.
        static ConfirmationBenchSet set;
        return set;
    }

private:
    ConfirmationBenchSet() {
        const int perLog = GeneratedLogSet::QsoCount() / kLogs;
        for (int i = 0; i < kLogs; ++i)
            AddLog(BenchTable(i), QStringLiteral("Bench %1").arg(i), perLog, unsigned(i + 1));
        Adm().CurrentLog.LogFileName = BenchTable(0);
        Checkpoint();
    }
};

// Confirmations of QSOs spread over the whole set, as LoTW reports them.
QList<ConfirmationRecord> Report(const SqlExecutor& logs) {
    QList<ConfirmationRecord> records;
    const QHash<QString, QString> adifModes = ModeTable::AdifNames(logs);
    for (int i = 0; i < kLogs; ++i) {
        // Takes one index in seven (3, 10, 17 and so on), at most 20,000 / 5 = 4,000 rows from
        // each log. BM_ApplyLotwReport clears its marks with the same condition, so the two have
        // to change together.
        QSqlQuery query = logs.Query(
            QStringLiteral("SELECT CallSign, QSODate, QSOBand, QSOMode FROM \"%1\" WHERE UnUsedIndex % 7 = 3 LIMIT %2")
                .arg(BenchTable(i))
                .arg(kReportRecords / kLogs));
        while (query.next()) {
            ConfirmationRecord record;
            record.Call = query.value(0).toString();
            record.QsoDate = query.value(1).toDate().toString(QStringLiteral("yyyyMMdd"));
            record.Band = FrequencyToBandName(query.value(2).toString()).toUpper();
            const QString mode = query.value(3).toString();
            // The table is asked with the upper-case mode; a mode without an ADIF name, or with a
            // blank one, goes into the record as logged.
            const QString adif = adifModes.value(mode.toUpper()).trimmed();
            record.Mode = adif.isEmpty() ? mode : adif;
            record.QslrDate = QStringLiteral("20240305");
            record.GridSquare = QStringLiteral("FN31");
            record.Cqz = QStringLiteral("5");
            records.append(record);
        }
    }
    return records;
}

void BM_ApplyLotwReport(benchmark::State& state) {
    ConfirmationBenchSet& set = ConfirmationBenchSet::Get();
    TAdm& adm = set.Adm();
    // Made once before the loop, so reading the logs is not part of the measured time.
    const QList<ConfirmationRecord> records = Report(adm.LogWorkQuery());
    NullProgress progress;
    for (auto _ : state) {
        // Without this reset the second round would meet rows already marked by the first. The
        // clock stands still meanwhile, as the UPDATE is no part of applying a report.
        state.PauseTiming();
        // Every round finds the rows unconfirmed again.
        for (int i = 0; i < kLogs; ++i)
            adm.LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET LoTWRec = 0 WHERE UnUsedIndex % 7 = 3").arg(BenchTable(i)));
        state.ResumeTiming();
        ConfirmationApply apply(adm, progress, adm.AbortRequested);
        const ConfirmationApply::Result result = apply.Run(records, ConfirmationSource::Lotw);
        benchmark::DoNotOptimize(result.Confirmed);
        state.counters["confirmed"] = result.Confirmed;
    }
    // Counts the records handed over, whether or not they were confirmed; the confirmed counter
    // shows the last round's matches.
    state.counters["records/s"] =
        benchmark::Counter(double(records.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time includes waiting for the disk, which processor time would leave out.
BENCHMARK(BM_ApplyLotwReport)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_WriteLotwUploadFile(benchmark::State& state) {
    ConfirmationBenchSet& set = ConfirmationBenchSet::Get();
    TAdm& adm = set.Adm();
    const SqlExecutor& logs = adm.LogWorkQuery();
    // The comparison itself is the stored value: index 100,000 is not above kUnsent and stays
    // unsent, 100,001 counts as sent. Only the first log is prepared, as only that one is
    // exported.
    logs.Exec(QStringLiteral("UPDATE \"%1\" SET LoTWSent = (UnUsedIndex > %2)").arg(BenchTable(0)).arg(kUnsent));
    const QString path = QDir(set.Folder()).filePath(QStringLiteral("upload.adi"));
    qsizetype written = 0;
    NullProgress progress;
    for (auto _ : state) {
        // New lists in each round, so the size of keys read below is that of this round alone.
        QList<qint64> keys;
        QList<LotwUploadFile::LeftOut> leftOut;
        QString error;
        if (!LotwUploadFile::WriteUnsent(logs, BenchTable(0), path, ModeTable::AdifNames(logs),
                                         QDateTime::currentDateTime(), "1.0", keys, leftOut, progress, &error))
            state.SkipWithError(qPrintable(error));
        written = keys.size();
    }
    state.counters["QSOs"] = double(written);
    state.counters["QSOs/s"] = benchmark::Counter(double(written) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLotwUploadFile)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

constexpr int kLargeReport = 480'000;

void BM_ApplyLargeLotwReportFile(benchmark::State& state) {
    ConfirmationBenchSet& set = ConfirmationBenchSet::Get();
    TAdm& adm = set.Adm();
    const QString path = QDir(set.Folder()).filePath(QStringLiteral("lotwreport-large.adi"));
    {
        // The QSOs the report confirms are confirmed already, as in a report
        // fetched again: the cost is the reading and the matching.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("ARRL Logbook of the World Status Report\nGenerated at 2024-06-01 10:15:42\n<PROGRAMID:4>LoTW\n"
                   "<EOH>\n");
        int written = 0;
        // Each log gives at most 480,000 / 5 = 96,000 rows; with smaller logs the file is shorter,
        // and the report MB counter shows its real size.
        for (int i = 0; i < kLogs && written < kLargeReport; ++i) {
            adm.LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET LoTWRec = -1").arg(BenchTable(i)));
            QSqlQuery query = adm.LogWorkQuery().Query(
                QStringLiteral("SELECT CallSign, QSODate, QSOBand, QSOMode FROM \"%1\" LIMIT %2")
                    .arg(BenchTable(i))
                    .arg(kLargeReport / kLogs));
            while (query.next()) {
                // Values are turned into UTF-8 before they are measured, because the length in an
                // ADIF tag must fit the bytes written after it: DL1ABC goes out under CALL:6.
                const QByteArray call = query.value(0).toString().toUtf8();
                const QByteArray band = FrequencyToBandName(query.value(2).toString()).toUpper().toUtf8();
                const QByteArray mode = query.value(3).toString().toUtf8();
                const QByteArray date = query.value(1).toDate().toString(QStringLiteral("yyyyMMdd")).toUtf8();
                // The lengths of the fixed values are written by hand, such as 5 for R1ABC and 6
                // for 183015, so changing a value means changing its length too.
                file.write("<APP_LoTW_OWNCALL:5>R1ABC\n<CALL:" + QByteArray::number(call.size()) + '>' + call +
                           "\n<BAND:" + QByteArray::number(band.size()) + '>' + band + "\n<MODE:" +
                           QByteArray::number(mode.size()) + '>' + mode + "\n<QSO_DATE:8>" + date +
                           "\n<TIME_ON:6>183015\n<QSL_RCVD:1>Y\n<QSLRDATE:8>20240305\n<EOR>\n\n");
                ++written;
            }
        }
    }
    // The file object went out of scope with the block above, which closed it and wrote out its
    // buffer, so the size is complete.
    const double fileMb = double(QFile(path).size()) / (1024.0 * 1024.0);
    NullProgress progress;
    double peakAbove = 0;
    double keptAbove = 0;
    for (auto _ : state) {
        const double start = ProcessMemoryMb("VmRSS");
        // VmHWM holds the highest resident memory so far. Without the reset it could still show
        // the peak from generating the logs or from an earlier benchmark.
        ResetPeakMemory();
        {
            // The stream gets the path and not a list of records, so Run can draw them while it
            // matches. The inner block destroys stream and apply before the memory kept is read.
            ConfirmationStream stream(path, ConfirmationSource::Lotw);
            ConfirmationApply apply(adm, progress, adm.AbortRequested);
            const ConfirmationApply::Result result = apply.Run(stream, ConfirmationSource::Lotw);
            benchmark::DoNotOptimize(result.Processed);
        }
        peakAbove = ProcessMemoryMb("VmHWM") - start;
        keptAbove = ProcessMemoryMb("VmRSS") - start;
    }
    state.counters["report MB"] = fileMb;
    state.counters["peak MB above start"] = peakAbove;
    // A peak of 10 MB above the start for a 50 MB file gives 0.2; a file of size zero gives 0 in
    // place of a division by zero.
    state.counters["peak / report size"] = fileMb > 0 ? peakAbove / fileMb : 0;
    state.counters["MB kept after"] = keptAbove;
}
BENCHMARK(BM_ApplyLargeLotwReportFile)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
