#include "app/EntryPanelHooks.h"
#include "app/NewQsoPanel.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "widgets/MessageDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CountingAppender : public QsoAppender {
public:
    qint64 AppendQso(QsoRecord&) override { return ++rows; }
    qint64 rows = 0;
};

class SilentMessages : public MessageDisplay {
public:
    void ShowMessage(const QString&) override {}
};

// A panel over a data folder on the build's own disk (not tmpfs), with
// exchange files that already hold what outside programs left in them.
struct EntryBench {
    EntryBench() : folder(QDir::currentPath() + "/bench_entry_XXXXXX") {
        qputenv("VORNIK_HOME", folder.path().toUtf8());
        for (const char* name : {"vovov.ini", "loginput.ini"}) {
            QFile file(folder.path() + '/' + name);
            file.open(QIODevice::WriteOnly);
            for (int section = 0; section < 6; ++section) {
                file.write(QByteArray("[Section") + QByteArray::number(section) + "]\r\n");
                for (int key = 0; key < 20; ++key)
                    file.write("Key" + QByteArray::number(key) + "=some value of an outside program\r\n");
            }
            file.write(
                "[QSO]\r\nCall=\r\nName=\r\nQTH=\r\nRprtSent=59\r\nRprtRcvd=59\r\nBand=14\r\nMode=SSB\r\n");
        }
        panel = std::make_unique<NewQsoPanel>(appender, saveHooks, panelHooks, messages);
        panel->SetCurrentLog({"Main", "Log_20240101120000", "", 1});
        panel->FillModeList({{"SSB", "59"}, {"CW", "599"}});
        panel->Mode.setEditText("CW");
        panel->Band.setEditText("14.025");
        panel->show();
        panel->Calling.setFocus();
    }

    void Key(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&panel->Calling, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&panel->Calling, &release);
    }

    QTemporaryDir folder;
    CountingAppender appender;
    QsoSaveHooks saveHooks;
    EntryPanelHooks panelHooks;
    SilentMessages messages;
    std::unique_ptr<NewQsoPanel> panel;
};

// One key typed into the call field: key handler, clean-up, both exchange
// files written, analysis timer restarted. Letters and Backspace alternate so
// the call stays a few characters long.
void BM_KeystrokeInCalling(benchmark::State& state) {
    EntryBench bench;
    bench.Key(Qt::Key_D, "d");
    bench.Key(Qt::Key_L, "l");
    bool letter = true;
    for (auto _ : state) {
        if (letter)
            bench.Key(Qt::Key_A, "a");
        else
            bench.Key(Qt::Key_Backspace, "\b");
        letter = !letter;
    }
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeystrokeInCalling)->Unit(benchmark::kMillisecond)->Iterations(500);

// Clearing a filled panel: every emptied field rewrites its exchange-file keys.
void BM_EmptyQso(benchmark::State& state) {
    EntryBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.panel->Calling.setText("DL1ABC");
        bench.panel->Name.setText("Hans");
        bench.panel->QTH.setText("Berlin");
        state.ResumeTiming();
        bench.panel->EmptyQSOExecute();
    }
}
BENCHMARK(BM_EmptyQso)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
