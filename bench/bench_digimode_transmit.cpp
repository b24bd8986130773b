// A ten-minute BPSK31 transmission from typed text through the real modem:
// the TX window's queue hands each typed character on as the modem asks, the
// modem's own thread makes the sound and feeds a playback device that plays
// on a simulated clock (pace times faster than real time, from a buffer as
// large as the sound card's). Reports the times the device ran dry while the
// transmission went on (underruns), the idle symbols the modem sent while
// typed text was waiting, the characters per second on the air and how much
// faster than real time the whole ran.
#include "digimode/MmvariModem.h"
#include "digimode/dsp/Varicode.h"
#include "digimode/sound/FileSoundPorts.h"
#include "digimode/transmit/TransmitFlow.h"
#include "digimode/transmit/TransmitHost.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr double kDeviceRate = 48000;
constexpr double kDeviceBufferSeconds = 0.2;
constexpr double kSymbolSeconds = 1 / 31.25;
constexpr double kTransmitSeconds = 600;

// What the device did, read by the benchmark after the modem's thread wrote it.
struct DeviceLog {
    std::atomic<long long> written{0};
    std::atomic<int> underruns{0};
};

// A playback device on a simulated clock; used on the modem's thread only.
class PacedOutput : public SoundOutput {
public:
    PacedOutput(double pace, std::shared_ptr<DeviceLog> log) : pace_(pace), log_(std::move(log)) { clock_.start(); }
    double Rate() const override { return kDeviceRate; }
    size_t Free() const override {
        Drain();
        return size_t(kDeviceRate * kDeviceBufferSeconds - buffered_);
    }
    bool Write(const std::vector<float>& samples, QString*) override {
        Drain();
        // Sound written after the buffer ran dry: the listener heard a gap.
        if (dry_ && log_->written > 0)
            ++log_->underruns;
        dry_ = false;
        buffered_ += double(samples.size());
        log_->written += static_cast<long long>(samples.size());
        return true;
    }

private:
    void Drain() const {
        const qint64 now = clock_.nsecsElapsed();
        const double played = double(now - last_) * 1e-9 * pace_ * kDeviceRate;
        last_ = now;
        if (played >= buffered_ && log_->written > 0) {
            dry_ = dry_ || buffered_ > 0 || played > 0;
            buffered_ = 0;
        } else {
            buffered_ -= played;
        }
    }

    double pace_;
    std::shared_ptr<DeviceLog> log_;
    QElapsedTimer clock_;
    mutable qint64 last_ = 0;
    mutable double buffered_ = 0;
    mutable bool dry_ = false;
};

// The TX window's surroundings: the caret stays at the end of the typed text.
class TypingHost : public TransmitHost {
public:
    explicit TypingHost(QTextDocument& document) : document_(document) {}
    int TxCaret() const override { return document_.characterCount() - 1; }
    void ResetTypingFormat() override {}
    QString ModeFamily() const override { return QStringLiteral("BPSK"); }
    QString RigModeText() const override { return {}; }
    void ShowModeInEntry() override {}
    void SelectMainChannelPage() override {}
    void SwapActiveChannelIntoMain() override {}
    void RefreshControls() override {}
    void SaveQso() override {}
    void ClearRxWindow() override {}
    void RunMacro(const QString&) override {}
    bool CwKeyerReady() override { return false; }
    void StartCwSending() override {}
    bool CwSending() const override { return false; }
    void StopCwSending() override {}
    void TxStateChanged(int) override {}

private:
    QTextDocument& document_;
};

const char* const kWords[] = {"cq", "de", "q1abc", "name", "is", "ivan", "qth", "near", "the", "river",
                              "rig", "runs", "25", "watts", "to", "a", "dipole", "tnx", "fer", "qso", "73"};

// Symbols of the text itself: each character's code and its two-zero gap.
long long TextSymbols(const QString& text) {
    long long symbols = 0;
    for (const QChar c : text)
        symbols += static_cast<long long>(Varicode::Bits(uchar(c.unicode() < 128 ? c.unicode() : '?')).size()) + 2;
    return symbols;
}

void BpskTenMinutesFromTypedText(benchmark::State& state) {
    const double pace = double(state.range(0));
    int underruns = 0;
    double idleSymbols = 0;
    double charsPerSecond = 0;
    double realtimeFactor = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString silence = folder.filePath(QStringLiteral("silence.wav"));
        WavFile::Write(silence, std::vector<float>(11025, 0.0f), 11025);
        auto log = std::make_shared<DeviceLog>();
        SoundPortFactory ports;
        ports.OpenInput = [silence, pace](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
            return WavFileInput::Open(silence, pace, error);
        };
        ports.OpenOutput = [log, pace](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
            return std::make_unique<PacedOutput>(pace, log);
        };
        MmvariModem engine(ports);
        engine.SetbNET(false);
        engine.SetChannelMode(0, QStringLiteral("bpsk"));
        engine.SetChannelSpeed(0, 31.25);
        engine.SetwTxCarrier(1500);
        engine.SetbActive(true);

        FormStorage storage(folder.filePath(QStringLiteral("registry.ini")));
        storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("bNET"), false);
        QTextDocument window;
        TypingHost host(window);
        TransmitFlow flow(engine, window, host, storage);
        QObject::connect(&engine, &MmvariEngine::OnGetTxChar, &flow, [&flow] { flow.MMVARIGetTxChar(); });
        QObject::connect(&engine, &MmvariEngine::OnTxState, &flow, &TransmitFlow::MMVARITxState);

        // A typist a few words ahead of the modem until ten minutes are on the air.
        QString typed;
        int asked = 0;
        bool ending = false;
        bool ended = false;
        QObject::connect(&engine, &MmvariEngine::OnGetTxChar, &flow, [&asked] { ++asked; });
        QObject::connect(&engine, &MmvariEngine::OnTxState, &flow, [&ended](int wState) { ended = wState == 0; });
        QTimer typist;
        typist.setInterval(5);
        size_t word = 0;
        QObject::connect(&typist, &QTimer::timeout, &flow, [&] {
            const double onAir = double(log->written.load()) / kDeviceRate;
            QTextCursor end(&window);
            end.movePosition(QTextCursor::End);
            if (onAir >= kTransmitSeconds && !ending) {
                ending = true;
                end.insertText(QStringLiteral("(RX&C)"));
                flow.TxWindowChanged();
                return;
            }
            if (ending || typed.size() - asked > 40)
                return;
            const QString next = QString::fromLatin1(kWords[word++ % std::size(kWords)]) + QLatin1Char(' ');
            typed += next;
            end.insertText(next);
            flow.TxWindowChanged();
        });
        QElapsedTimer wall;
        wall.start();
        typist.start();
        flow.OnTx();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        engine.SetbActive(false);

        const double onAir = double(log->written.load()) / kDeviceRate;
        // Preamble and postamble of 32 symbols each, the text and its closing line break.
        const long long needed = 64 + TextSymbols(typed + QStringLiteral("\r\n"));
        underruns += log->underruns.load();
        idleSymbols += std::max(0.0, onAir / kSymbolSeconds - double(needed));
        charsPerSecond += double(typed.size()) / onAir;
        realtimeFactor += onAir / seconds;
    }
    const double runs = double(state.iterations());
    state.counters["underruns"] = underruns / runs;
    state.counters["idle_symbols"] = idleSymbols / runs;
    state.counters["chars_per_s_on_air"] = charsPerSecond / runs;
    state.counters["x_realtime"] = realtimeFactor / runs;
}
BENCHMARK(BpskTenMinutesFromTypedText)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
