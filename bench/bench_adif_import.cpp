// ADIF import of a large file (the shared generator's log, written by this
// program's ADIF writer) into an empty log with country look-up and the
// duplicate rule: QSOs per second, and the ratio to SQLite's bare prepared
// INSERT of the same rows in one transaction. Then the same file again,
// where every record is a duplicate.
#include "AdifBenchFile.h"
#include "BareSqliteInsert.h"
#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/log/LogIndexRebuild.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceStartup.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// VORNIK_BENCH_QSOS sets another size for a quick look.
const int kQsos = qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS")
                      ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                      : LogGenerator::DefaultCount;
const QString kImportLog = QStringLiteral("Log_20240101000001");
const QString kBareLog = QStringLiteral("Log_20240101000002");

// A data module with the reference tables loaded and two empty logs.
class ImportBench {
public:
    ImportBench() {
        qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(config_.path()).absolutePath().toUtf8());
        DataFolder::EnsureSeeded();
        adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
        SetAdm(adm_.get());
        references_ = std::make_unique<ReferenceStartup>(*adm_);
        references_->LoadAll();
        if (!adm_->OpenDatabases(QStringLiteral("admin"), QString()))
            qFatal("%s", qPrintable(adm_->LastDatabaseError));
        for (const QString& log : {kImportLog, kBareLog}) {
            adm_->LogWorkQuery().Exec(
                QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName) VALUES (:n, :t)"),
                {{QStringLiteral("n"), log}, {QStringLiteral("t"), log}});
            adm_->CreateLogTable(log, QString());
        }
        adm_->CurrentLog.LogFileName = kImportLog;
        file_ = QDir(home_.path()).filePath(QStringLiteral("bench.adi"));
        written_ = AdifBenchFile::Write(file_, kQsos);
    }
    ~ImportBench() { SetAdm(nullptr); }

    bool Ready() const { return written_; }
    AdifImportResult Import() {
        AdifImportHooks hooks;
        hooks.OpenFile = [](const QString&) {};
        AdifImportJob job(*adm_, storage_, hooks);
        return job.ImportFile(file_, {});
    }
    // Seconds SQLite takes for the bare insert of the same rows in one transaction.
    double BareInsertSeconds() {
        sqlite3* db = adm_->LogWorkQuery().Handle();
        BareSqliteInsert insert(db, kBareLog);
        double seconds = 0.0;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        constexpr int chunk = 50'000;
        for (int done = 0, n = 0; done < kQsos; done += chunk, ++n) {
            std::vector<QsoRecord> rows = LogGenerator::Records(std::min(chunk, kQsos - done), 1 + n);
            for (QsoRecord& qso : rows)
                QsoDerivedColumns::Apply(qso);
            QElapsedTimer timer;
            timer.start();
            insert.Insert(rows);
            seconds += timer.nsecsElapsed() / 1e9;
        }
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return seconds + timer.nsecsElapsed() / 1e9;
    }

private:
    QTemporaryDir home_;
    QTemporaryDir config_;
    std::unique_ptr<TAdm> adm_;
    std::unique_ptr<ReferenceStartup> references_;
    FormStorage storage_;
    QString file_;
    bool written_ = false;
};

ImportBench& Bench() {
    static ImportBench bench;
    return bench;
}

// Imports the bench file once; the seconds it took.
double TimedImport(benchmark::State& state) {
    AdifImportResult result;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        result = Bench().Import();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    state.counters["imported"] = double(result.Imported);
    state.counters["duplicates"] = double(result.Duplicates);
    state.counters["errors"] = double(result.Errors.size());
    state.counters["QSOs_per_s"] = double(kQsos) / seconds;
    return seconds;
}

void BM_AdifImportIntoEmptyLog(benchmark::State& state) {
    if (!Bench().Ready()) {
        state.SkipWithError("the bench file cannot be written");
        return;
    }
    const double seconds = TimedImport(state);
    state.counters["x_of_10s_aim"] = seconds / 10.0;
    const double bare = Bench().BareInsertSeconds();
    state.counters["bare_insert_QSOs_per_s"] = double(kQsos) / bare;
    state.counters["import_to_bare_ratio"] = seconds / bare;
}
BENCHMARK(BM_AdifImportIntoEmptyLog)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The same file again: every record is already in the log.
void BM_AdifImportAllDuplicates(benchmark::State& state) {
    if (Bench().Ready())
        state.counters["x_of_5s_aim"] = TimedImport(state) / 5.0;
    else
        state.SkipWithError("the bench file cannot be written");
}
BENCHMARK(BM_AdifImportAllDuplicates)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The index rebuild alone, as the import runs it: a log filled inside the
// open transaction with its indexes set aside, then its indexes built and the
// transaction committed. Rows per second, and the ratio to the same CREATE
// INDEX statements run bare through SQLite on a second log filled the same way.
class RebuildBench {
public:
    RebuildBench() : logs_(QString::fromLatin1(kConnection), nullptr) {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(kConnection));
        db.setDatabaseName(QDir(folder_.path()).filePath(QStringLiteral("logs.db")));
        if (!folder_.isValid() || !db.open())
            return;
        // As the data module opens its files.
        logs_.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        logs_.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
        logs_.Exec(QStringLiteral("CREATE TABLE \"Aconfig\" (\"LogFileName\" TEXT)"));
        for (const QString& log : {kSource, kRebuilt, kBare}) {
            logs_.Exec(DatabaseSchema::CreateTableSql(DatabaseSchema::LogTable(log)));
            logs_.Exec(QStringLiteral("INSERT INTO \"Aconfig\" VALUES (:t)"), {{QStringLiteral("t"), log}});
        }
        LogGenerator::Fill(db, kSource, kQsos);
        ready_ = true;
    }
    ~RebuildBench() {
        QSqlDatabase::database(QString::fromLatin1(kConnection), false).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(kConnection));
    }
    bool Ready() const { return ready_; }

    // Seconds to build the indexes of a freshly filled log and commit, by
    // LogIndexRebuild or by the bare statements.
    double Rebuild(bool bare) {
        const QString& log = bare ? kBare : kRebuilt;
        const LargerPageCache cache(logs_);
        SqlTransaction transaction(logs_);
        logs_.Exec(QStringLiteral("DELETE FROM ") + SqlIdentifier::Quote(log));
        LogIndexRebuild::Drop(logs_, log);
        logs_.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                       .arg(SqlIdentifier::Quote(log), SqlIdentifier::Quote(kSource)));
        QElapsedTimer timer;
        timer.start();
        if (bare) {
            for (const DatabaseSchema::Index& index : DatabaseSchema::LogTableIndexes())
                sqlite3_exec(logs_.Handle(), DatabaseSchema::CreateIndexSql(log, index).toUtf8().constData(),
                             nullptr, nullptr, nullptr);
        } else {
            LogIndexRebuild::Create(logs_, log);
        }
        transaction.Commit();
        return timer.nsecsElapsed() / 1e9;
    }

private:
    static constexpr const char* kConnection = "IndexRebuildBench";
    inline static const QString kSource = QStringLiteral("Log_20240101000011");
    inline static const QString kRebuilt = QStringLiteral("Log_20240101000012");
    inline static const QString kBare = QStringLiteral("Log_20240101000013");
    QTemporaryDir folder_;
    SqlExecutor logs_;
    bool ready_ = false;
};

void BM_LogIndexRebuild(benchmark::State& state) {
    static RebuildBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("the rebuild bench log cannot be written");
        return;
    }
    double seconds = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        bare = bench.Rebuild(true);
        seconds = bench.Rebuild(false);
    }
    state.counters["rows_per_s"] = double(kQsos) / seconds;
    state.counters["bare_rows_per_s"] = double(kQsos) / bare;
    state.counters["rebuild_to_bare_ratio"] = seconds / bare;
}
BENCHMARK(BM_LogIndexRebuild)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
