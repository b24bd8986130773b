// The eQSL and LoTW services window driven as the operator drives it, with
// the resident memory each run takes above its start (its peak) and keeps
// afterwards, over a log of 1,010,015 QSOs:
// - "Connect with LotW": a LoTW report of 480,000 records (about 55 MB)
//   fetched from an HTTP server on 127.0.0.1 (python3's http.server, a process
//   of its own, so its buffers do not count), written to the download folder,
//   then read and applied: 240,000 records confirm QSOs, 240,000 match none
//   and make the error list, which is written sorted.
// - "Create LoTW Files": the upload file of every QSO of the log, signed by a
//   stand-in tqsl that answers as tqsl does, then every QSO marked sent.
#include "BenchLogModule.h"
#include "FakeTqsl.h"
#include "ProcessMemory.h"
#include "SharedBenchObject.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/services/TfmSendQSOstoLotW.h"
#include "widgets/FormStorage.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QEventLoop>
#include <QTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

constexpr int kLogQsos = 1'010'015;
// Together with kUnmatched this must stay 480,000, the record count WriteReport has as fixed text
// in the header. It must also not exceed kLogQsos, or the query would return fewer rows.
constexpr int kConfirming = 240'000;
constexpr int kUnmatched = 240'000;
constexpr int kWaitMs = 30 * 60 * 1000;
const QString kTable = QStringLiteral("Log_20240101120000");

// An HTTP server of another process serving a folder on 127.0.0.1.
class FolderHttpServer {
public:
    // Port 0 lets the system pick a free port, so the number has to be read from the server's
    // first line. Python's -u is needed because output to a pipe is otherwise buffered and the
    // line would not arrive while the server runs.
    explicit FolderHttpServer(const QString& folder) {
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder, QStringLiteral("0")});
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        static const QRegularExpression serving(QStringLiteral(R"(port (\d+))"));
        QByteArray said;
        // The 10 seconds apply to each wait for output, not to the whole start. When the process
        // fails to start or stays silent, the loop ends with port_ still 0.
        while (port_ == 0 && server_.waitForReadyRead(10000)) {
            said += server_.readAllStandardOutput();
            const QRegularExpressionMatch match = serving.match(QString::fromUtf8(said));
            if (match.hasMatch())
                port_ = match.captured(1).toInt();
        }
    }
    ~FolderHttpServer() {
        // The server never ends by itself, so it is killed, and the wait lets the process be gone
        // before QProcess is destroyed.
        server_.kill();
        server_.waitForFinished();
    }
    int Port() const { return port_; }

private:
    QProcess server_;
    int port_ = 0;
};

// Member order matters: storage_ takes its path from settings_, and window_ is given references to
// the log module's data, storage_ and import_, so it is declared after them and destroyed before
// them.
class LotwWindowBench {
public:
    LotwWindowBench() {
        module_.AddLog(kTable, QStringLiteral("Bench"), kLogQsos);
        module_.Checkpoint();
        TAdm& adm = module_.Adm();
        adm.CurrentLog.LogFileName = kTable;
        adm.CurrentLog.ELotWUserName = QStringLiteral("UA3AAA");
        adm.CurrentLog.ELotWPassword = QStringLiteral("bench");
        ConfirmationImportHooks importHooks;
        importHooks.Ask = [](const QString&) { return true; }; // the error list is written
        // Errors of the import job and of the shared window collect in one list, which the
        // benchmarks empty before a run and report after it.
        importHooks.ShowError = [this](const QString& text) { errors_ << text; };
        import_ = std::make_unique<ConfirmationImportJob>(adm, importHooks);
        TfmSendQSOstoLotW::Hooks hooks;
        hooks.ShowError = [this](const QString& text) { errors_ << text; };
        window_ = std::make_unique<TfmSendQSOstoLotW>(adm, storage_, *import_, hooks);
        window_->edtTQSLStationLocationName->setCurrentText(QStringLiteral("Home"));
    }

    TAdm& Adm() { return module_.Adm(); }
    TfmSendQSOstoLotW& Window() { return *window_; }
    ConfirmationImportJob& Import() { return *import_; }
    FormStorage& Storage() { return storage_; }
    QString Folder() const { return module_.Folder(); }
    // Hands the list over and leaves an empty one, so errors of one run are not reported again by
    // the next.
    QStringList TakeErrors() { return std::exchange(errors_, {}); }

    bool ready = true;

private:
    BenchLogModule module_;
    QTemporaryDir settings_;
    FormStorage storage_{QDir(settings_.path()).filePath(QStringLiteral("registry.ini")), SecretStore::Backend::FileOnly};
    std::unique_ptr<ConfirmationImportJob> import_;
    std::unique_ptr<TfmSendQSOstoLotW> window_;
    QStringList errors_;
};

// One ADIF field, with the length counted in bytes: CALL with ZZ0ZZ gives <CALL:5>ZZ0ZZ.
QByteArray Item(const char* name, const QByteArray& value) {
    return '<' + QByteArray(name) + ':' + QByteArray::number(value.size()) + '>' + value;
}

// A report as LoTW writes it: its header, then one record a QSO confirmed
// (the log's first QSOs) and records of calls the log does not hold.
qint64 WriteReport(const SqlExecutor& logs, const QString& path) {
    // A report that cannot be opened gives size 0. Otherwise the file is closed on return, so its
    // buffered end is on disk before the server is started.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    // The lengths here are written by hand and must follow their values: 4 for LoTW, 19 for the
    // time stamp, 6 for 480000.
    file.write("ARRL Logbook of the World Status Report\nGenerated at 2024-06-01 10:15:42\nfor UA3AAA\n"
               "Query:\n    OWNCALL: UA3AAA\n\n<PROGRAMID:4>LoTW\n\n<APP_LoTW_LASTQSL:19>2024-06-01 10:15:42\n\n"
               "<APP_LoTW_NUMREC:6>480000\n\n<eoh>\n");
    const auto record = [&file](const QByteArray& call, const QByteArray& band, const QByteArray& mode,
                                const QByteArray& date) {
        file.write(Item("CALL", call) + '\n' + Item("BAND", band) + '\n' + Item("MODE", mode) + '\n' +
                   Item("QSO_DATE", date) + '\n' + Item("TIME_ON", "183015") + '\n' + Item("QSL_RCVD", "Y") + '\n' +
                   Item("QSLRDATE", "20240305") + '\n' + "<eor>\n\n");
    };
    // The fixed order makes the limit choose the same QSOs each time the report is written.
    QSqlQuery query = logs.Query(
        QStringLiteral("SELECT \"Call\", QSODate, QSOBand, QSOMode FROM \"%1\" ORDER BY UnUsedIndex LIMIT %2")
            .arg(kTable)
            .arg(kConfirming));
    while (query.next())
        record(query.value(0).toString().toUtf8(), FrequencyToBandName(query.value(2).toString()).toUpper().toUtf8(),
               query.value(3).toString().toUtf8(), query.value(1).toDate().toString(QStringLiteral("yyyyMMdd")).toUtf8());
    // The calls run from ZZ0ZZ to ZZ239999ZZ, so no two of these records share a call.
    for (int i = 0; i < kUnmatched; ++i)
        record("ZZ" + QByteArray::number(i) + "ZZ", "20M", "FT8", "20240301");
    return file.size();
}

// Runs start, then the event loop until the window's signal comes; its first argument,
// or nothing when the time ran out.
template <typename... Args>
std::optional<bool> RunUntil(TfmSendQSOstoLotW& window, void (TfmSendQSOstoLotW::*signal)(Args...),
                             const std::function<void()>& start) {
    QEventLoop loop;
    std::optional<bool> result;
    // A signal without arguments gives true, and one with bools gives true only when all of them
    // are true; with arguments of another type its arrival alone counts as true. Using the loop as
    // context ends the connection when this function returns.
    QObject::connect(&window, signal, &loop, [&](Args... args) {
        result = (std::is_same_v<bool, Args> && ...) ? (args && ...) : true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    start();
    // If start already raised the signal, the quit came before the loop ran and had no effect.
    // Entering the loop then would wait out the full 30 minutes.
    if (!result)
        loop.exec();
    return result;
}

// VmRSS is the memory resident now and VmHWM its highest value so far. With 300 MB at the start, a
// peak of 450 and 320 at the end, the counters show 150 above start and 20 kept.
struct MemoryRun {
    double Start = 0;
    void Begin() {
        Start = ProcessMemoryMb("VmRSS");
        // Without the reset, the peak could come from earlier work, such as building the log or
        // another benchmark.
        ResetPeakMemory();
    }
    void Report(benchmark::State& state) const {
        state.counters["MB at start"] = Start;
        state.counters["peak MB above start"] = ProcessMemoryMb("VmHWM") - Start;
        state.counters["MB kept after"] = ProcessMemoryMb("VmRSS") - Start;
    }
};

void BM_LotwReportDownloadThroughWindow(benchmark::State& state) {
    LotwWindowBench* shared = SharedBenchObject<LotwWindowBench>(state, "the log could not be made");
    if (!shared)
        return;
    LotwWindowBench& bench = *shared;
    const QString served = QDir(bench.Folder()).filePath(QStringLiteral("served"));
    QDir().mkpath(QDir(served).filePath(QStringLiteral("lotwuser")));
    // http.server maps the address path to folders below the served one and ignores the query
    // part, so this file answers any request for /lotwuser/lotwreport.adi.
    const QString report = QDir(served).filePath(QStringLiteral("lotwuser/lotwreport.adi"));
    const qint64 reportBytes = WriteReport(bench.Adm().LogWorkQuery(), report);
    FolderHttpServer server(served);
    if (server.Port() == 0) {
        state.SkipWithError("python3's http.server did not start");
        return;
    }
    bench.Storage().SaveValue(QStringLiteral("TfmSendQSOstoLotW"), QStringLiteral("LotwServiceAddress"),
                              QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
    // The window reads its service address when it is made.
    TfmSendQSOstoLotW::Hooks hooks;
    TfmSendQSOstoLotW window(bench.Adm(), bench.Storage(), bench.Import(), hooks);
    MemoryRun memory;
    for (auto _ : state) {
        state.PauseTiming();
        // Confirmations from an earlier run would otherwise still be in the shared log.
        bench.Adm().LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET LoTWRec = 0, LoTWSent = 0").arg(kTable));
        bench.TakeErrors();
        memory.Begin();
        state.ResumeTiming();
        // Only a time-out is caught here, as the optional is tested and not the bool inside it. A
        // download that ended with errors is found after the loop, from the collected list.
        if (!RunUntil(window, &TfmSendQSOstoLotW::DownloadEnded, [&window] { window.btCheck1Click(); })) {
            state.SkipWithError("the download did not end");
            return;
        }
        state.PauseTiming();
        memory.Report(state);
        // The timer has to be running again when the loop turns, so every pause on this path is
        // matched by a resume.
        state.ResumeTiming();
    }
    const QStringList errors = bench.TakeErrors();
    if (!errors.isEmpty())
        state.SkipWithError(qPrintable(errors.join(QLatin1Char('\n'))));
    state.counters["report MB"] = double(reportBytes) / (1024.0 * 1024.0);
    // The import job is shared with the window made above, so its last result belongs to this
    // download.
    if (const auto& result = bench.Import().LastResult()) {
        state.counters["records"] = result->Records;
        state.counters["confirmed"] = result->Confirmed;
        state.counters["unmatched"] = double(result->Errors.size());
    }
    state.counters["error list written"] = bench.Import().LastErrorFile().isEmpty() ? 0 : 1;
}
// Real time is used because part of the work is done in another process and part of the time is
// spent waiting in the event loop, which this thread's CPU time would miss.
BENCHMARK(BM_LotwReportDownloadThroughWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_LotwUploadThroughWindow(benchmark::State& state) {
    LotwWindowBench* shared = SharedBenchObject<LotwWindowBench>(state, "the log could not be made");
    if (!shared)
        return;
    LotwWindowBench& bench = *shared;
    QTemporaryDir bin;
    if (!WriteFakeTqsl(QDir(bin.path()).filePath(QStringLiteral("tqsl")))) {
        state.SkipWithError("the stand-in tqsl could not be written");
        return;
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    qputenv("FAKE_TQSL_ARGS", QFile::encodeName(QDir(bin.path()).filePath(QStringLiteral("args.txt"))));
    TfmSendQSOstoLotW& window = bench.Window();
    MemoryRun memory;
    qint64 marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Adm().LogWorkQuery().Exec(QStringLiteral("UPDATE \"%1\" SET LoTWSent = 0").arg(kTable));
        bench.TakeErrors();
        memory.Begin();
        state.ResumeTiming();
        // Both a time-out and a signal carrying false count as failure here. The loop is left with
        // break, not return, so that the environment is still restored below.
        if (!RunUntil(window, &TfmSendQSOstoLotW::UploadEnded, [&window] { window.btnDoLoTWUpdateClick(); })
                 .value_or(false)) {
            state.SkipWithError(qPrintable(QStringLiteral("the upload was not marked: ") +
                                           bench.TakeErrors().join(QLatin1Char('\n'))));
            break;
        }
        state.PauseTiming();
        memory.Report(state);
        // Counted in the log itself, outside the timing; a full run should reach the log's
        // 1,010,015 QSOs, and a failed one leaves 0.
        marked = bench.Adm().LogWorkQuery()
                     .Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE LoTWSent <> 0").arg(kTable))
                     .toLongLong();
        state.ResumeTiming();
    }
    qputenv("PATH", path);
    qunsetenv("FAKE_TQSL_ARGS");
    state.counters["QSOs marked"] = double(marked);
}
BENCHMARK(BM_LotwUploadThroughWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
