// QSO rows written per second through the one write path (derived columns,
// width checks, bound values) inside one transaction, beside SQLite's own rate
// for the same rows through a bare prepared INSERT into an identical table;
// and one saved contact on a log of a million rows with the open log's books.
#include "BareSqliteInsert.h"
#include "LogGenerator.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/log/UserLists.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kBatch = 20000;
const QString kWritePathLog = QStringLiteral("Log_20240101000001");
const QString kBareLog = QStringLiteral("Log_20240101000002");
const QString kBigLog = QStringLiteral("Log_20240101000003");

// A data module on its own data folder with three log tables, and service-user
// lists of a realistic size.
class BenchModule {
public:
    BenchModule() {
        qputenv("VORNIK_HOME", QDir(home_.path()).absolutePath().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(config_.path()).absolutePath().toUtf8());
        adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases(QStringLiteral("admin"), QString())) {
            error_ = adm_->LastDatabaseError;
            return;
        }
        for (const QString& log : {kWritePathLog, kBareLog, kBigLog}) {
            adm_->LogWorkQuery().Exec(
                QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName) VALUES (:n, :t)"),
                {{QStringLiteral("n"), log}, {QStringLiteral("t"), log}});
            adm_->CreateLogTable(log, QString());
        }
        QByteArray lotw;
        for (int i = 0; i < 150000; ++i)
            lotw += "K" + QByteArray::number(i % 10) + QByteArray::number(100000 + i).toUpper() + "\n";
        LoadLotwUserList(WriteFile(QStringLiteral("Download/LoTW_Data.txt"), lotw + "DL1AB\nUA3ABC\n"));
        LoadEqslUserList(WriteFile(QStringLiteral("Download/AGMemberList.txt"), "DL1AB\nJA1XYZ\n"));
    }
    ~BenchModule() { SetAdm(nullptr); }

    // False with the reason as the benchmark's error when the databases did not open.
    bool Ready(benchmark::State& state) const {
        if (!error_.isEmpty())
            state.SkipWithError(qPrintable(error_));
        return error_.isEmpty();
    }
    TAdm& Adm() { return *adm_; }
    const SqlExecutor& Logs() { return adm_->LogWorkQuery(); }

private:
    QString WriteFile(const QString& name, const QByteArray& content) const {
        const QString path = QDir(home_.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    QTemporaryDir home_;
    QTemporaryDir config_;
    std::unique_ptr<TAdm> adm_;
    QString error_;
};

BenchModule& Module() {
    static BenchModule module;
    return module;
}

std::vector<QsoRecord>& Rows() {
    static std::vector<QsoRecord> rows = LogGenerator::Records(kBatch, 7);
    return rows;
}

void BM_WritePathInsertMany(benchmark::State& state) {
    if (!Module().Ready(state))
        return;
    LogTableWriter writer(Module().Logs(), kWritePathLog);
    std::vector<QsoRecord>& rows = Rows();
    for (auto _ : state)
        writer.InsertMany(rows);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["rows in table"] = static_cast<double>(writer.RecordCount());
}
BENCHMARK(BM_WritePathInsertMany)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The same rows, already derived, bound straight into a prepared INSERT.
void BM_SqliteBarePreparedInsert(benchmark::State& state) {
    if (!Module().Ready(state))
        return;
    std::vector<QsoRecord> rows = Rows();
    for (QsoRecord& qso : rows)
        QsoDerivedColumns::Apply(qso);
    sqlite3* db = Module().Logs().Handle();
    BareSqliteInsert insert(db, kBareLog);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        QString error;
        if (!insert.Insert(rows, &error))
            state.SkipWithError(qPrintable(error));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SqliteBarePreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Derivations and width checks alone, without the database.
void BM_DerivedColumnsOnly(benchmark::State& state) {
    std::vector<QsoRecord> rows = Rows();
    for (auto _ : state) {
        for (QsoRecord& qso : rows)
            QsoDerivedColumns::Apply(qso);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DerivedColumnsOnly)->Unit(benchmark::kMillisecond);

// The log of a million rows both single-row benchmarks write to, filled once.
bool BigLogFilled(benchmark::State& state) {
    static const bool filled = [] {
        QSqlDatabase db = Module().Adm().LogConnection();
        LogGenerator::Fill(db, kBigLog, LogGenerator::DefaultCount, 3);
        return true;
    }();
    return filled && Module().Ready(state);
}

// Mean seconds of the bare single-row insert, the limit of a saved contact.
double& BareSingleInsertSeconds() {
    static double seconds = 0;
    return seconds;
}

// The limit: one row bound into a prepared INSERT and committed on its own,
// into the same table with its indexes.
void BM_SqliteBareSingleInsertOnMillionLog(benchmark::State& state) {
    if (!BigLogFilled(state))
        return;
    std::vector<QsoRecord> rows(Rows().begin(), Rows().begin() + 100);
    for (QsoRecord& qso : rows)
        QsoDerivedColumns::Apply(qso);
    BareSqliteInsert insert(Module().Logs().Handle(), kBigLog);
    std::size_t next = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!insert.Insert(std::span(&rows[next++ % rows.size()], 1), &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        seconds += timer.nsecsElapsed() / 1e9;
    }
    if (state.iterations() > 0)
        BareSingleInsertSeconds() = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SqliteBareSingleInsertOnMillionLog)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

// One contact saved from the entry panel into a log of a million rows: the
// insert, committed to disk on its own, plus the open log's bookkeeping; aim:
// within 2x of the bare insert.
void BM_SaveOneQsoOnMillionLog(benchmark::State& state) {
    if (!BigLogFilled(state))
        return;
    TAdm& adm = Module().Adm();
    adm.CurrentLog.LogFileName = kBigLog;
    adm.CurrentLog.LogName = QStringLiteral("Big");
    adm.LogTableAfterOpen();
    LogTableWriter writer = adm.CurrentLogWriter();
    std::size_t next = 0;
    double seconds = 0;
    for (auto _ : state) {
        QsoRecord qso = Rows()[next++ % Rows().size()];
        QElapsedTimer timer;
        timer.start();
        try {
            writer.Insert(qso);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        seconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["LogRecordCount"] = adm.LogRecordCount;
    if (state.iterations() > 0 && BareSingleInsertSeconds() > 0) {
        const double ratio = seconds / static_cast<double>(state.iterations()) / BareSingleInsertSeconds();
        state.counters["x_bare_insert"] = ratio;
        state.counters["x_of_2x_aim"] = ratio / 2.0;
    }
}
BENCHMARK(BM_SaveOneQsoOnMillionLog)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

} // namespace
