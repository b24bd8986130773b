// ADIF export of a log of a million contacts, in the full form with the own
// call and the mode table's ADIF names, as the range export and the save at
// exit write it: QSOs per second, and the time of the whole file.
#include "LogGenerator.h"
#include "core/ProgressSink.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/log/LogTableCursor.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kTable = QStringLiteral("Log_20240101000009");

class ExportBenchLog {
public:
    static ExportBenchLog& Get() {
        static ExportBenchLog log;
        return log;
    }
    TAdm& Adm() { return *adm_; }
    QString Folder() const { return home_.path(); }

private:
    ExportBenchLog() {
        qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(config_.path()).absolutePath().toUtf8());
        adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases(QStringLiteral("admin"), QString()))
            qFatal("%s", qPrintable(adm_->LastDatabaseError));
        adm_->LogWorkQuery().Exec(
            QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                           "VALUES ('Bench', :t, 'UA3AAA', 'Main')"),
            {{QStringLiteral("t"), kTable}});
        adm_->CreateLogTable(kTable, QStringLiteral("Main"));
        QSqlDatabase db = adm_->LogConnection();
        LogGenerator::Fill(db, kTable);
        // A log at rest lives in its file, not in the write-ahead log.
        adm_->LogWorkQuery().TryExec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    QTemporaryDir home_;
    QTemporaryDir config_;
    std::unique_ptr<TAdm> adm_;
};

void BM_ExportMillionQsosToAdif(benchmark::State& state) {
    ExportBenchLog& log = ExportBenchLog::Get();
    const SqlExecutor& logs = log.Adm().LogWorkQuery();
    AdifExportRequest request;
    request.Table = kTable;
    request.Style.Operator = QStringLiteral("UA3AAA");
    request.Style.AdifModes = ModeTable::AdifNames(logs);
    request.VersionText = QStringLiteral("1.0");
    request.Created = QDateTime::currentDateTime();
    const QString path = QDir(log.Folder()).filePath(QStringLiteral("all.adi"));
    NullProgress progress;
    for (auto _ : state) {
        QString error;
        if (LogAdifExport::Export(logs, request, path, progress, nullptr, &error) !=
            LogAdifExport::Outcome::Written)
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * LogGenerator::DefaultCount);
    state.counters["fileMB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_ExportMillionQsosToAdif)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    state.SetItemsProcessed(state.iterations() * LogGenerator::DefaultCount);
}
BENCHMARK(BM_ReadMillionQsosInDateOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
