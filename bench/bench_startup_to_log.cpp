// Start-up with a log of a million contacts: from the program's objects made
// as main() makes them to the log's last row painted in the main window,
// through the real deferred start-up (databases, reference tables, lists,
// the current log). Reported beside the aim of one second. Each run works on
// a copy of the kept log in a folder of its own.
#include "BenchMain.h"
#include "KeptLogFolder.h"
#include "LogGenerator.h"
#include "SilentDialogs.h"
#include "app/ProgramWiring.h"
#include "app/TFmSplash.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "platform/DataFolder.h"
#include "widgets/OperatorDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const int kQsos = qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS")
                      ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                      : LogGenerator::DefaultCount;
constexpr double kAimSeconds = 1.0;

// Notes when the grid has painted the whole log on its last row: at the first
// event the program handles after that paint, so the paint itself counts and
// work queued behind it does not.
class LastRowPainted : public QObject {
public:
    LastRowPainted(TfmEditNewQso& window, const QElapsedTimer& clock) : window_(window), clock_(clock) {
        QApplication::instance()->installEventFilter(this);
    }
    // Seconds on the clock when the paint had ended; negative before.
    double Seconds() const { return seconds_; }
    // The paint has ended when nothing followed it.
    void NoteIdle() {
        if (painted_ && seconds_ < 0)
            seconds_ = clock_.nsecsElapsed() / 1e9;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted_) {
            NoteIdle();
        } else if (event->type() == QEvent::Paint && watched == window_.DBGrid1->viewport()) {
            const LogGridModel& model = window_.LogModel();
            painted_ = model.rowCount() == kQsos &&
                       window_.DBGrid1->CurrentKey() == model.KeyAt(model.rowCount() - 1);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfmEditNewQso& window_;
    const QElapsedTimer& clock_;
    bool painted_ = false;
    double seconds_ = -1.0;
};

// Seconds from the program's objects made in main()'s order to the log's last
// row painted; negative when it was not painted within a minute.
double StartProgram(const QString& logName) {
    QElapsedTimer timer;
    timer.start();
    TFmSplash splash;
    SetFmSplash(&splash);
    splash.show();
    double seconds = -1.0;
    {
        TAdm adm(QStringList{QStringLiteral("vornik")});
        SetAdm(&adm);
        TIni().WriteString("EditNewQso", "LogName", logName);
        SilentDialogs dialogs;
        ProgramWiring program(adm);
        MainWindowServices services;
        services.Dialogs = &dialogs;
        services.Steps = &program.Steps();
        TfmEditNewQso window(services);
        TfmProgress progress(&window);
        SetFmProgress(&progress);
        program.Connect(window, progress);
        window.resize(1200, 780);
        LastRowPainted painted(window, timer);
        window.show();
        while (painted.Seconds() < 0 && timer.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            painted.NoteIdle();
        }
        seconds = painted.Seconds();
        program.AboutToShutdown();
        SetFmProgress(nullptr);
    }
    SetAdm(nullptr);
    SetFmSplash(nullptr);
    return seconds;
}

void BM_StartToPaintedLastRow(benchmark::State& state) {
    static const KeptLogFolder kept(QStringLiteral("startup"), kQsos);
    if (!kept.Ready()) {
        state.SkipWithError(qPrintable(kept.Error()));
        return;
    }
    QTemporaryDir folder;
    QString error;
    if (!folder.isValid() || !kept.UseCopyIn(folder.path(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // The first start of a data folder builds what later starts reuse.
    if (StartProgram(KeptLogFolder::LogName()) < 0) {
        state.SkipWithError("the log was not painted on its last row");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const double start = StartProgram(KeptLogFolder::LogName());
        if (start < 0) {
            state.SkipWithError("the log was not painted on its last row");
            break;
        }
        // Closing the program is not part of its start.
        state.SetIterationTime(start);
        seconds += start;
    }
    if (state.iterations() > 0)
        state.counters["x_of_1s_aim"] = seconds / static_cast<double>(state.iterations()) / kAimSeconds;
}
BENCHMARK(BM_StartToPaintedLastRow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
