// The LoTW services over a log set of a million QSOs in five logs: a LoTW
// report of 20,000 confirmations applied (matching by base call on each log's
// index, the marks in one transaction), reported as records per second and
// the seconds of the whole report; and the upload file of 100,000 unsent QSOs
// read and written, as QSOs per second.
#include "BenchLogModule.h"
#include "GeneratedLogSet.h"
#include "LogGenerator.h"
#include "core/FrequencyConversion.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/services/ConfirmationApply.h"
#include "logbook/services/lotw/LotwUploadFile.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLogs = 5;
constexpr int kReportRecords = 20'000;
constexpr int kUnsent = 100'000;

QString BenchTable(int i) {
    return QStringLiteral("Log_2024010100001%1").arg(i);
}

class ConfirmationBenchSet : public BenchLogModule {
public:
    static ConfirmationBenchSet& Get() {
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
    const QList<ConfirmationRecord> records = Report(adm.LogWorkQuery());
    NullProgress progress;
    for (auto _ : state) {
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
    state.counters["records/s"] =
        benchmark::Counter(double(records.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyLotwReport)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_WriteLotwUploadFile(benchmark::State& state) {
    ConfirmationBenchSet& set = ConfirmationBenchSet::Get();
    TAdm& adm = set.Adm();
    const SqlExecutor& logs = adm.LogWorkQuery();
    logs.Exec(QStringLiteral("UPDATE \"%1\" SET LoTWSent = (UnUsedIndex > %2)").arg(BenchTable(0)).arg(kUnsent));
    const QString path = QDir(set.Folder()).filePath(QStringLiteral("upload.adi"));
    qsizetype written = 0;
    for (auto _ : state) {
        const QList<LotwUploadFile::Contact> contacts = LotwUploadFile::Unsent(logs, BenchTable(0));
        QString error;
        const QByteArray text =
            LotwUploadFile::Text(contacts, ModeTable::AdifNames(logs), QDateTime::currentDateTime(), "1.0");
        if (!LotwUploadFile::Write(path, text, &error))
            state.SkipWithError(qPrintable(error));
        written = contacts.size();
    }
    state.counters["QSOs"] = double(written);
    state.counters["QSOs/s"] = benchmark::Counter(double(written) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteLotwUploadFile)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace
