// The main window over a log of a million contacts: opening the log until its
// last row is painted, and saving one contact from the entry panel until the
// grid shows it on its last row.
#include "BareSqliteInsert.h"
#include "BenchMain.h"
#include "KeptLogFolder.h"
#include "LogGenerator.h"
#include "SilentDialogs.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/settings/TIni.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "platform/DataFolder.h"
#include "widgets/OperatorDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int kLogSize = 1'000'000;

// A data folder with one log of a million generated contacts and the main
// window started over it, built on first use.
class LargeLog {
public:
    // The log and window; null with the reason as the benchmark's error when
    // they could not be built.
    static LargeLog* Get(benchmark::State& state) {
        if (!Instance()) {
            Instance() = std::make_unique<LargeLog>();
            AtBenchmarksEnd(&LargeLog::Release);
        }
        if (!Instance()->error_.isEmpty()) {
            state.SkipWithError(qPrintable(Instance()->error_));
            return nullptr;
        }
        return Instance().get();
    }
    // The window and the data module go while the application still exists.
    static void Release() { Instance().reset(); }
    TfmEditNewQso& Window() { return *window_; }
    ~LargeLog() {
        window_.reset();
        SetAdm(nullptr);
    }

    LargeLog() {
        // The kept log of the start-up benchmark, copied into a folder of this run.
        const KeptLogFolder kept(QStringLiteral("startup"), kLogSize);
        QString error = kept.Error();
        if (!kept.Ready() || !kept.UseCopyIn(root_.path(), &error)) {
            error_ = error;
            return;
        }
        qputenv("VORNIK_SECRET_STORE", "file");
        DataFolder::EnsureSeeded();
        adm_ = std::make_unique<TAdm>(QStringList{"vornik"});
        SetAdm(adm_.get());
        if (!adm_->OpenDatabases("admin", "")) {
            error_ = adm_->LastDatabaseError;
            return;
        }
        TIni().WriteString("EditNewQso", "LogName", KeptLogFolder::LogName());

        MainWindowServices services;
        services.Dialogs = &dialogs_;
        window_ = std::make_unique<TfmEditNewQso>(services);
        window_->resize(1200, 780);
        window_->show();
        QElapsedTimer timer;
        timer.start();
        window_->StartTimerTimer();
        std::fprintf(stderr, "Deferred start-up: %.2f s, %d rows shown\n", timer.elapsed() / 1000.0,
                     window_->LogModel().rowCount());
    }

private:
    static std::unique_ptr<LargeLog>& Instance() {
        static std::unique_ptr<LargeLog> instance;
        return instance;
    }

    QTemporaryDir root_;
    SilentDialogs dialogs_;
    QString error_;
    std::unique_ptr<TAdm> adm_;
    std::unique_ptr<TfmEditNewQso> window_;
};

// Paints what the grid shows, which reads those rows through the model.
void ShowGrid(TfmEditNewQso& window) {
    benchmark::DoNotOptimize(window.DBGrid1->viewport()->grab());
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints_ += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    int paints_ = 0;
};

// Paints what waits to be painted, as the screen gets it: only the parts of
// the window that changed.
void PaintChanges() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void BM_OpenMillionQsoLogAndShowLastRow(benchmark::State& state) {
    LargeLog* large = LargeLog::Get(state);
    if (!large)
        return;
    TfmEditNewQso& window = large->Window();
    for (auto _ : state) {
        window.OpenCurrentLog();
        ShowGrid(window);
    }
    if (window.DBGrid1->CurrentKey() != window.LogModel().KeyAt(window.LogModel().rowCount() - 1))
        state.SkipWithError("the grid is not on its last row");
    state.counters["rows"] = window.LogModel().rowCount();
}
BENCHMARK(BM_OpenMillionQsoLogAndShowLastRow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The limit of a saved contact: one row bound into a prepared INSERT into the
// same log and committed on its own; the mean of many, in seconds, or -1.
double BareSingleInsertSeconds(const QString& table) {
    std::vector<QsoRecord> rows = LogGenerator::Records(50, 11);
    for (QsoRecord& row : rows)
        QsoDerivedColumns::Apply(row);
    BareSqliteInsert insert(Adm()->LogWorkQuery().Handle(), table);
    QElapsedTimer timer;
    timer.start();
    for (const QsoRecord& row : rows)
        if (!insert.Insert(std::span(&row, 1)))
            return -1;
    return timer.nsecsElapsed() / 1e9 / double(rows.size());
}

void BM_SaveQsoAndReturnToLastRow(benchmark::State& state) {
    LargeLog* large = LargeLog::Get(state);
    if (!large)
        return;
    TfmEditNewQso& window = large->Window();
    NewQsoPanel& panel = *window.NewQSOPanel;
    window.OpenCurrentLog();
    ShowGrid(window);
    QCoreApplication::processEvents();
    const PaintCounter gridPaints(window.DBGrid1->viewport());
    const int keyReads = window.LogModel().Query()->KeyListReads();
    int saved = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        panel.Calling.setText(QStringLiteral("DL%1XYZ").arg(saved % 10));
        panel.Band.setCurrentText("14.074");
        panel.Mode.setCurrentText("SSB");
        panel.Reportsent.setCurrentText("59");
        panel.Reportrcvd.setCurrentText("59");
        const int rows = window.LogModel().rowCount();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        panel.SaveQsoExecute();
        PaintChanges();
        seconds += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        if (window.LogModel().rowCount() != rows + 1)
            state.SkipWithError("the contact was not saved");
        // What waits on the event loop (the exchange files) runs before the next contact is typed.
        QCoreApplication::processEvents();
        ++saved;
        state.ResumeTiming();
    }
    if (window.DBGrid1->CurrentKey() != window.LogModel().KeyAt(window.LogModel().rowCount() - 1))
        state.SkipWithError("the grid is not on its last row");
    state.counters["keyListReads"] = window.LogModel().Query()->KeyListReads() - keyReads;
    state.counters["grid_paints"] = gridPaints.Paints();
    const double bare = BareSingleInsertSeconds(Adm()->CurrentLog.LogFileName);
    if (state.iterations() > 0 && bare > 0) {
        const double ratio = seconds / static_cast<double>(state.iterations()) / bare;
        state.counters["bare_insert_ms"] = bare * 1000;
        state.counters["x_bare_insert"] = ratio;
        state.counters["x_of_2x_aim"] = ratio / 2.0;
    }
}
BENCHMARK(BM_SaveQsoAndReturnToLastRow)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The ADIF save at exit walks the whole log row by row.
void BM_ExportMillionQsoLogAsAdif(benchmark::State& state) {
    LargeLog* large = LargeLog::Get(state);
    if (!large)
        return;
    TfmEditNewQso& window = large->Window();
    const LogConfig& log = *window.CurrentLog().Current();
    QTemporaryDir folder;
    NullProgress progress;
    for (auto _ : state) {
        QString error;
        if (!LogAdifExport::ExportLog(Adm()->LogWorkQuery(), log.LogFileName, folder.filePath("all.adi"),
                                      progress, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * window.LogModel().rowCount());
}
BENCHMARK(BM_ExportMillionQsoLogAsAdif)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
