// The digital-mode window's receive side under load: thirteen channels at 50
// characters per second each for ten simulated minutes through the real
// window over the scripted engine. Reports the user-interface time per
// character (median and worst), the growth of the resident memory once every
// receive window is at its cut, and whether every completed line of channel 0
// reached the receive log.
#include "data/settings/TIni.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/SpeechEngine.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/RxTextView.h"
#include "digimode/window/TfmMMvari.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

class BenchHost : public DigitalWindowHost {
public:
    explicit BenchHost(const QTemporaryDir& folder) : storage_(folder.filePath(QStringLiteral("registry.ini")))
    {
        ini_.SetFilename(folder.filePath(QStringLiteral("vornik.INI")));
        storage_.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("SaveToRxLog"), true);
    }
    FormStorage& Storage() override { return storage_; }
    TIni& MainIni() override { return ini_; }
    QString EntryMode() const override { return QStringLiteral("BPSK31"); }
    void SetEntryMode(const QString&) override {}
    SpeechEngine& Speech() override { return speech_; }

private:
    FormStorage storage_;
    TIni ini_;
    SpeechEngine speech_{SpeechEngine::Output::Synthesis};
};

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int LoggedLines(const QString& folder)
{
    int lines = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("RxLog*.log")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += int(file.readAll().count("\r\n"));
    }
    return lines;
}

void ThirteenChannelsTenMinutes(benchmark::State& state)
{
    constexpr int kChannels = 13;
    constexpr int kCharsPerSecond = 50;
    constexpr int kSeconds = 600;
    const QByteArray text = "RA3AAA DE DK1ABC 599 K\r\n";
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("VORNIK_HOME", QDir(home.path()).absolutePath().toUtf8());
        QTemporaryDir folder;
        BenchHost host(folder);
        auto scripted = std::make_unique<ScriptedEngine>();
        ScriptedEngine& engine = *scripted;
        auto window = std::make_unique<TfmMMvari>(std::move(scripted), host);
        window->StartEngine();
        // Channels 1..12 in the twelve-channel window, channel 0 on its tab.
        window->findChild<ReceiveSide*>()->ShowMultiMode();

        // Filled in advance, so that the measurement itself does not grow the memory.
        std::vector<double> micros(size_t(kChannels) * kCharsPerSecond * kSeconds, 0.0);
        size_t n = 0;
        double eventMicros = 0;
        long residentAtCut = 0;
        int linesSent = 0;
        int at = 0;
        for (int second = 0; second < kSeconds; ++second) {
            for (int step = 0; step < kCharsPerSecond; ++step, ++at) {
                const QString c = QString(QLatin1Char(text.at(at % text.size())));
                if (c == QStringLiteral("\n"))
                    ++linesSent;
                for (int ch = 0; ch < kChannels; ++ch) {
                    const auto start = std::chrono::steady_clock::now();
                    emit engine.OnRxChar(ch, c, 0);
                    micros[n++] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                }
                // What the event loop does between characters: layout, painting.
                const auto start = std::chrono::steady_clock::now();
                QCoreApplication::processEvents();
                eventMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            }
            // Every window is past 400 lines after about three and a half minutes.
            if (second == 300)
                residentAtCut = ResidentKb();
        }
        const long residentAtEnd = ResidentKb();
        window->close();
        const int logged = LoggedLines(QDir(home.path()).filePath(QStringLiteral("Rxlog")));

        // The first second lays the windows out; the worst counts from then on.
        const size_t warm = size_t(kChannels) * kCharsPerSecond;
        const double worstWarm = *std::max_element(micros.begin() + long(warm), micros.end());
        std::sort(micros.begin(), micros.end());
        state.counters["median_us_per_char"] = micros[micros.size() / 2];
        state.counters["p99_us_per_char"] = micros[micros.size() * 99 / 100];
        state.counters["worst_us_per_char"] = micros.back();
        state.counters["worst_us_after_first_second"] = worstWarm;
        state.counters["event_loop_us_per_char"] = eventMicros / double(micros.size());
        state.counters["rss_growth_kb_after_cut"] = double(residentAtEnd - residentAtCut);
        state.counters["lines_logged_of_sent"] = double(logged) / std::max(1, linesSent);
    }
}
BENCHMARK(ThirteenChannelsTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// The line that takes a receive window past 400 lines, with the cut back to 300.
void LineThatCutsTheWindow(benchmark::State& state)
{
    RxTextView view;
    view.resize(600, 300);
    view.show();
    const QString line = QStringLiteral("RA3AAA DE DK1ABC 599 K\n");
    for (int i = 0; i < RxTextView::kMaxLines - 1; ++i)
        view.AppendText(line, Qt::black);
    for (auto _ : state) {
        state.PauseTiming();
        while (view.blockCount() < RxTextView::kMaxLines)
            view.AppendText(line, Qt::black);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        view.AppendText(line, Qt::black);
        if (state.range(0))
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineThatCutsTheWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
