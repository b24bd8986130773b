// The digital-mode modem: CPU time over audio time for thirteen PSK31
// channels and the waterfall, PSK31's character error rate at -10 dB S/N in
// 2.5 kHz, RTTY's beside minimodem's on the same files (needs minimodem on
// the path), and the delay from a character's last symbol to its print.
#include "SignalFiles.h"
#include "digimode/ModemCore.h"
#include "digimode/ViewPicture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

const std::string kText = "cq cq de dk1abc dk1abc pse k 599 73 tnx fer qso gl es hpe cuagn ";

QString Printed(ModemCore& core)
{
    QString text;
    for (const ModemEvent& e : core.TakeEvents())
        if (e.type == ModemEvent::Type::RxChar && e.channel == 0)
            text += e.text;
    return text;
}

void ThirteenChannelsAndWaterfall(benchmark::State& state)
{
    std::vector<float> audio(11025 * 10, 0.0f);
    for (int ch = 0; ch < 13; ++ch) {
        const std::vector<float> one = SignalFiles::Psk31(kText, 400 + 190 * ch, 11025);
        for (size_t i = 0; i < std::min(one.size(), audio.size()); ++i)
            audio[i] += one[i] / 13;
    }
    SignalFiles::AddNoise(audio, 10, 2500, 11025);
    double cpu = 0;
    for (auto _ : state) {
        ModemCore core;
        ViewPicture view;
        view.Resize(QSize(1000, 200));
        for (int ch = 0; ch < 13; ++ch) {
            core.SetActive(ch, true);
            core.SetCarrier(ch, 400 + 190 * ch);
        }
        const auto start = std::chrono::steady_clock::now();
        for (size_t at = 0; at < audio.size(); at += 512) {
            core.Receive(audio.data() + at, std::min<size_t>(512, audio.size() - at));
            for (const ModemEvent& e : core.TakeEvents())
                if (e.type == ModemEvent::Type::DrawFFT)
                    view.DrawFFT(core.Spectrum(), core.SpectrumBinHz(), 1500, {});
        }
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Aim: under 0.05 of one core.
    state.counters["cpu_per_audio"] = cpu / (double(state.iterations()) * double(audio.size()) / 11025);
}
BENCHMARK(ThirteenChannelsAndWaterfall)->Unit(benchmark::kMillisecond)->Iterations(3);

void Psk31ErrorRate(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += kText;
    const double snr = double(state.range(0));
    int edits = 0;
    int sent = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        std::vector<float> audio = SignalFiles::Psk31("   " + text, 1000, 11025);
        SignalFiles::AddNoise(audio, snr, 2500, 11025, seed++);
        ModemCore core;
        core.SetCarrier(0, 1000);
        core.Receive(audio.data(), audio.size());
        edits += SignalFiles::EditsFrom(Printed(core), QString::fromStdString(text));
        sent += int(text.size());
    }
    // Aim at -10 dB: under 1 %.
    state.counters["cer_percent"] = 100.0 * edits / sent;
}
BENCHMARK(Psk31ErrorRate)->Arg(-8)->Arg(-10)->Arg(-12)->Unit(benchmark::kMillisecond)->Iterations(5);

// A PSK31 signal at -10 dB S/N in 2.5 kHz clicked beside itself: channel 0
// starts the given number of Hz off and AFC works at the window's shipped
// settings (width 50 Hz, level 10 dB). Signal and noise are generated with
// fixed seeds, one recording for each offset sign.
void Psk31AfcClickedOff(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += kText;
    const int offset = int(state.range(0));
    int edits = 0;
    int sent = 0;
    for (auto _ : state) {
        for (int sign : {-1, 1}) {
            std::vector<float> audio = SignalFiles::Psk31("   " + text, 1000, 11025);
            SignalFiles::AddNoise(audio, -10, 2500, 11025, unsigned(100 + offset * sign));
            ModemCore core;
            core.SetAfcWidth(50);
            core.SetAfcLevel(10);
            core.SetCarrier(0, 1000 + sign * offset);
            core.Receive(audio.data(), audio.size());
            edits += SignalFiles::EditsFrom(Printed(core), QString::fromStdString(text));
            sent += int(text.size());
        }
    }
    // Aim: under 1 % at every offset up to 30 Hz.
    state.counters["cer_percent"] = 100.0 * edits / sent;
}
BENCHMARK(Psk31AfcClickedOff)->Arg(0)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(25)->Arg(30)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

void RttyErrorRateBesideMinimodem(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("minimodem")).isEmpty()) {
        state.SkipWithError("minimodem is not installed");
        return;
    }
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QString::fromStdString(kText).toUpper();
    const double snr = double(state.range(0));
    int oursEdits = 0;
    int theirsEdits = 0;
    int sent = 0;
    unsigned seed = 1;
    QTemporaryDir dir;
    for (auto _ : state) {
        ModemCore tx;
        tx.SetMode(0, QStringLiteral("rtty-L"));
        tx.SetTxCarrier(2210);
        std::vector<float> audio(5000, 0.0f);
        tx.SetTx(true);
        tx.QueueText(text);
        tx.SetReqRx(true);
        while (tx.Tx())
            tx.Transmit(4096, audio);
        audio.insert(audio.end(), 11025, 0.0f);
        SignalFiles::AddNoise(audio, snr, 2500, 11025, seed++);
        const QString wav = dir.filePath(QStringLiteral("rtty.wav"));
        SignalFiles::WriteWav(wav, audio, 11025);

        ModemCore rx;
        rx.SetMode(0, QStringLiteral("rtty-L"));
        rx.SetCarrier(0, 2210);
        rx.Receive(audio.data(), audio.size());
        oursEdits += SignalFiles::EditsFrom(Printed(rx), text);
        QProcess minimodem;
        minimodem.start(QStringLiteral("minimodem"), {"--rx", "-q", "-f", wav, "-M", "2125", "-S", "2295", "rtty"});
        minimodem.waitForFinished(60000);
        theirsEdits += SignalFiles::EditsFrom(QString::fromLatin1(minimodem.readAllStandardOutput()), text);
        sent += int(text.size());
    }
    // Aim: ours no worse than minimodem's.
    state.counters["ours_cer_percent"] = 100.0 * oursEdits / sent;
    state.counters["minimodem_cer_percent"] = 100.0 * theirsEdits / sent;
}
BENCHMARK(RttyErrorRateBesideMinimodem)->Arg(5)->Arg(0)->Arg(-5)->Arg(-8)->Unit(benchmark::kMillisecond)->Iterations(10);

// Audio time from the end of a character's last symbol (the second zero of
// its gap) to its print, fed in 10 ms blocks as a sound card delivers. Long
// characters (q: eleven symbols with the gap) keep each print after its own end.
void Psk31Latency(benchmark::State& state)
{
    const std::string text = "  " + std::string(24, 'q');
    const double perSymbol = 11025 / 31.25;
    std::vector<double> ends;
    double bits = 48;
    for (char c : text) {
        bits += double(SignalFiles::TestVaricode().at(c).size()) + 2;
        ends.push_back(bits * perSymbol);
    }
    const std::vector<float> audio = SignalFiles::Psk31(text, 1000, 11025);
    double delaySum = 0;
    int count = 0;
    for (auto _ : state) {
        ModemCore core;
        core.SetCarrier(0, 1000);
        for (size_t at = 0; at < audio.size(); at += 110) {
            const size_t n = std::min<size_t>(110, audio.size() - at);
            core.Receive(audio.data() + at, n);
            const double now = double(at + n);
            for (const ModemEvent& e : core.TakeEvents()) {
                if (e.type != ModemEvent::Type::RxChar || e.text != QLatin1String("q"))
                    continue;
                // The character whose end came last before the print.
                const auto end = std::upper_bound(ends.begin(), ends.end(), now);
                if (end == ends.begin() || end - ends.begin() < 6)
                    continue;
                delaySum += (now - *(end - 1)) / 11025 * 1000;
                ++count;
            }
        }
    }
    // Aim: under two symbols (64 ms) plus 50 ms.
    state.counters["latency_ms"] = count ? delaySum / count : -1;
}
BENCHMARK(Psk31Latency)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
