#include "ModemAudio.h"
#include "SignalFiles.h"

#include "digimode/ModeCatalog.h"
#include "digimode/ModemCore.h"
#include "digimode/dsp/Varicode.h"
#include "digimode/window/ModeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

namespace {

using ModemAudio::Hear;
using ModemAudio::Printed;
using ModemAudio::Send;

// A mode's transmission heard through noise, by a receiver tuned offsetHz
// beside the signal.
struct LoopCase {
    const char* mode;
    double speed;
    double offsetHz = 0;
    double snrDb = 10;
};

class ModemLoopback : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ModemLoopback, SendsAndReceivesTheText)
{
    const LoopCase c = GetParam();
    ModemCore tx;
    tx.SetMode(0, c.mode);
    tx.SetSpeed(0, c.speed);
    tx.SetTxCarrier(1500 + c.offsetHz);
    const QString text = QStringLiteral("CQ CQ DE UA3XYZ 599 TNX 73 K\r");
    std::vector<float> audio = Send(tx, text);
    SignalFiles::AddNoise(audio, c.snrDb, 2500, 11025);

    ModemCore rx;
    rx.SetMode(0, c.mode);
    rx.SetSpeed(0, c.speed);
    rx.SetCarrier(0, 1500);
    const QString heard = Printed(Hear(rx, audio));
    EXPECT_TRUE(heard.contains(text.trimmed()))
        << c.mode << " " << c.speed << " " << c.offsetHz << " Hz: " << heard.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndSpeed, ModemLoopback,
                         ::testing::Values(LoopCase{"bpsk", 31.25}, LoopCase{"bpsk", 62.5}, LoopCase{"bpsk", 125},
                                           LoopCase{"BPSK", 31.25}, LoopCase{"qpsk-U", 31.25},
                                           LoopCase{"qpsk-L", 62.5}, LoopCase{"qpsk-U", 125},
                                           LoopCase{"rtty-L", 45.45}, LoopCase{"rtty-U", 50},
                                           LoopCase{"rtty-U", 75}, LoopCase{"mfsk-U", 15.625},
                                           LoopCase{"mfsk-L", 15.625}, LoopCase{"mfsk-U", 31.25},
                                           LoopCase{"GMSK", 31.25}, LoopCase{"FSK", 62.5},
                                           LoopCase{"FSK-W", 125}));

// The keyboard modes without an outside peer, and MFSK, beside the carrier
// and in more noise.
INSTANTIATE_TEST_SUITE_P(
    NoiseAndOffset, ModemLoopback,
    ::testing::Values(LoopCase{"GMSK", 31.25, 3, 5}, LoopCase{"GMSK", 125, -10, 10}, LoopCase{"FSK", 31.25, -3, 5},
                      LoopCase{"FSK", 200, 15, 10}, LoopCase{"FSK-W", 62.5, 6, 5}, LoopCase{"FSK-W", 15.625, -1.5, 5},
                      LoopCase{"mfsk-U", 15.625, 2, -5}, LoopCase{"mfsk-L", 31.25, -4, 0},
                      LoopCase{"mfsk-U", 15.625, 7, 0}, LoopCase{"mfsk-L", 31.25, -14, 0},
                      LoopCase{"mfsk-U", 15.625, 0, -10}));

// Every mode at every speed the speed box offers, at the sound card rates the
// sound settings take (6000 to 48000 Hz): the transmission is heard back. The
// resamplers of the two-tone modes once wrote past their buffers at most of
// these rates.
class ModemSampleRate : public ::testing::TestWithParam<double> {};

TEST_P(ModemSampleRate, EveryModeAndSpeedGoesBothWays)
{
    const double rate = GetParam();
    const QString text = QStringLiteral("TEST");
    for (const ModeCatalog::Mode& mode : ModeCatalog::Modes()) {
        std::vector<double> speeds;
        for (const QString& offered : ModeController::Speeds()) {
            const double speed = ModeCatalog::SnapSpeed(mode.kind, offered.toDouble());
            if (std::find(speeds.begin(), speeds.end(), speed) == speeds.end())
                speeds.push_back(speed);
        }
        for (double speed : speeds) {
            SCOPED_TRACE(QStringLiteral("%1 %2 Bd at %3 Hz").arg(mode.name).arg(speed).arg(rate).toStdString());
            ModemCore tx(rate);
            tx.SetMode(0, mode.name);
            tx.SetSpeed(0, speed);
            ASSERT_EQ(tx.Speed(0), speed);
            tx.SetTxCarrier(1500);
            const std::vector<float> audio = Send(tx, text, 0.5);

            ModemCore rx(rate);
            rx.SetMode(0, mode.name);
            rx.SetSpeed(0, speed);
            rx.SetCarrier(0, 1500);
            const QString heard = Printed(Hear(rx, audio));
            EXPECT_TRUE(heard.contains(text)) << heard.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SoundCardRates, ModemSampleRate,
                         ::testing::Values(6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(int(info.param)) + "Hz";
                         });

// The phase change into each symbol, in degrees, read from the carrier over
// the last six of its periods in the symbol, where the shaping has settled.
std::vector<double> SymbolTurns(const std::vector<float>& audio, double carrier, double baud, double rate)
{
    const double length = rate / baud;
    std::vector<double> turns;
    std::complex<double> previous;
    for (int k = 0; (k + 1) * length <= double(audio.size()); ++k) {
        const long end = std::lround((k + 1) * length);
        std::complex<double> z;
        for (long n = end - std::lround(6 * rate / carrier); n < end; ++n)
            z += double(audio[size_t(n)]) * std::polar(1.0, -2 * std::numbers::pi * carrier * double(n) / rate);
        if (k > 0)
            turns.push_back(std::arg(z * std::conj(previous)) * 180 / std::numbers::pi);
        previous = z;
    }
    return turns;
}

// QPSK keeps PSK31's framing: zeros before the text make the same reversals
// as BPSK's idle, and ones after it a steady carrier, whatever the side band.
TEST(ModemTransmit, QpskIdleReversesAndEndsOnSteadyCarrier)
{
    for (const char* mode : {"qpsk-U", "qpsk-L"}) {
        ModemCore tx;
        tx.SetMode(0, QString::fromLatin1(mode));
        tx.SetTxCarrier(1500);
        const std::vector<float> audio = Send(tx, QStringLiteral("e"), 0);
        const std::vector<double> turns = SymbolTurns(audio, 1500, 31.25, tx.SampleRate());
        ASSERT_GT(turns.size(), 60u) << mode;
        for (size_t k = 0; k < 30; ++k)
            EXPECT_GT(std::abs(turns[k]), 170) << mode << " preamble symbol " << k + 1;
        // The last symbol fades the carrier; before it, the encoder has held only ones for 24 symbols.
        for (size_t k = turns.size() - 26; k < turns.size() - 2; ++k)
            EXPECT_LT(std::abs(turns[k]), 10) << mode << " postamble symbol " << k + 1;
    }
}

struct GeneratedCase {
    double offsetHz;
    double snrDb;
    int allowedEdits;
};

class GeneratedPsk31 : public ::testing::TestWithParam<GeneratedCase> {};

// A signal off the receive carrier is found by AFC within its width and read.
TEST_P(GeneratedPsk31, IsReadWithAfc)
{
    const GeneratedCase c = GetParam();
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "cq cq de dk1abc dk1abc pse k\r";
    std::vector<float> audio = SignalFiles::Psk31(std::string(8, ' ') + text, 1000 + c.offsetHz, 11025);
    SignalFiles::AddNoise(audio, c.snrDb, 2500, 11025, 11);

    ModemCore rx;
    rx.SetCarrier(0, 1000);
    rx.SetAfcWidth(60);
    rx.SetAfcLevel(3);
    const QString heard = Printed(Hear(rx, audio));
    EXPECT_LE(SignalFiles::EditsFrom(heard, QString::fromStdString(text)), c.allowedEdits) << heard.toStdString();
    EXPECT_NEAR(rx.Carrier(0), 1000 + c.offsetHz, 2.0);
}

INSTANTIATE_TEST_SUITE_P(OffsetsAndNoise, GeneratedPsk31,
                         ::testing::Values(GeneratedCase{0, 20, 0}, GeneratedCase{12, 0, 0}, GeneratedCase{-30, 0, 0},
                                           GeneratedCase{50, 10, 0}, GeneratedCase{-50, -5, 2},
                                           GeneratedCase{20, -8, 2}, GeneratedCase{0, -10, 4},
                                           GeneratedCase{-40, -10, 4}));

// At the window's shipped AFC settings (width 50 Hz, level 10 dB) a weak
// signal clicked beside itself is found and read; the tracking alone would
// hold half a baud or a baud off it and print garbage. Noise alone does not
// move the carrier.
TEST(ModemReceive, AfcAtTheShippedSettingsFindsASignalClickedBesideIt)
{
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "cq cq de dk1abc dk1abc pse k\r";
    for (const double offset : {-30.0, -25.0, -15.0, -10.0, 10.0, 15.0, 25.0, 30.0}) {
        for (const double snr : {-5.0, -10.0}) {
            SCOPED_TRACE(testing::Message() << offset << " Hz off at " << snr << " dB");
            std::vector<float> audio = SignalFiles::Psk31(std::string(8, ' ') + text, 1000, 11025);
            SignalFiles::AddNoise(audio, snr, 2500, 11025, 21);
            ModemCore rx;
            rx.SetAfcWidth(50);
            rx.SetAfcLevel(10);
            rx.SetCarrier(0, 1000 + offset);
            const QString heard = Printed(Hear(rx, audio));
            EXPECT_LE(SignalFiles::EditsFrom(heard, QString::fromStdString(text)), 3) << heard.toStdString();
            EXPECT_NEAR(rx.Carrier(0), 1000, 3.0);
        }
    }
    std::vector<float> noise(11025 * 20);
    std::mt19937 random(22);
    std::normal_distribution<float> gauss(0, 0.1f);
    for (float& s : noise)
        s = gauss(random);
    ModemCore quiet;
    quiet.SetCarrier(0, 1500);
    Hear(quiet, noise);
    EXPECT_NEAR(quiet.Carrier(0), 1500, 10.0);
}

// AFC switched after the receiver is built: on, it follows a signal a few Hz
// off (too close for the coarse search to move the carrier); off, the
// carrier stays where it was set.
TEST(ModemReceive, AfcSwitchedOnTheBuiltReceiverTakesEffect)
{
    const std::vector<float> audio = SignalFiles::Psk31(std::string(8, ' ') + "cq cq de dk1abc pse k\r", 1005, 11025);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        ModemCore rx;
        rx.SetCarrier(0, 1000);
        // The receiver is built with the opposite setting, then switched.
        rx.SetAfc(0, !on);
        rx.SetMode(0, QStringLiteral("bpsk"));
        rx.SetAfc(0, on);
        Hear(rx, audio);
        EXPECT_NEAR(rx.Carrier(0), on ? 1005.0 : 1000.0, 1.0);
    }
}

// A PSK31 signal at -10 dB S/N in 2.5 kHz, clicked 10 and 15 Hz beside it
// at the shipped AFC settings, reads with under 1 % character errors over
// the recordings: the noise of a single previous symbol as the phase
// reference costs more than that.
TEST(ModemReceive, WeakPsk31ClickedBesideItReadsWithUnderOnePercentErrors)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "cq cq de dk1abc dk1abc pse k 599 73 tnx fer qso gl es hpe cuagn ";
    int edits = 0;
    int sent = 0;
    for (const int offset : {-15, -10, 10, 15}) {
        std::vector<float> audio = SignalFiles::Psk31("   " + text, 1000, 11025);
        SignalFiles::AddNoise(audio, -10, 2500, 11025, unsigned(100 + offset));
        ModemCore rx;
        rx.SetAfcWidth(50);
        rx.SetAfcLevel(10);
        rx.SetCarrier(0, 1000 + offset);
        const QString heard = Printed(Hear(rx, audio));
        edits += SignalFiles::EditsFrom(heard, QString::fromStdString(text));
        sent += int(text.size());
    }
    EXPECT_LT(100.0 * edits / sent, 1.0) << edits << " edits in " << sent;
}

// Thirteen channels each hear their own station.
TEST(ModemChannels, EachChannelReadsItsOwnSignal)
{
    std::vector<float> mix;
    for (int ch = 0; ch < 3; ++ch) {
        const std::string text = "de " + std::string(1, char('a' + ch)) + "station k\r";
        const std::vector<float> one = SignalFiles::Psk31(text, 800 + 400 * ch, 11025);
        mix.resize(std::max(mix.size(), one.size()), 0.0f);
        for (size_t i = 0; i < one.size(); ++i)
            mix[i] += one[i] / 3;
    }
    ModemCore rx;
    for (int ch = 0; ch < 3; ++ch) {
        rx.SetActive(ch, true);
        rx.SetCarrier(ch, 800 + 400 * ch);
    }
    const std::vector<ModemEvent> events = Hear(rx, mix);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_TRUE(Printed(events, ch).contains(QStringLiteral("de %1station k").arg(QChar('a' + ch))))
            << ch << ": " << Printed(events, ch).toStdString();
}

// Switching on, asking for text, the wait for the end and the return to receive.
TEST(ModemTransmit, ReportsPttAndStatesInOrder)
{
    ModemCore tx;
    tx.SetTx(true);
    std::vector<float> audio;
    tx.Transmit(20000, audio);
    tx.QueueText(QStringLiteral("ab\b"));
    tx.SetReqRx(true);
    for (int guard = 0; tx.Tx() && guard < 1000; ++guard)
        tx.Transmit(1024, audio);
    QStringList seen;
    for (const ModemEvent& e : tx.TakeEvents()) {
        if (e.type == ModemEvent::Type::Ptt)
            seen << QStringLiteral("PTT%1").arg(e.value);
        if (e.type == ModemEvent::Type::TxState)
            seen << QStringLiteral("State%1").arg(e.value);
        if (e.type == ModemEvent::Type::GetTxChar)
            seen << QStringLiteral("GetTxChar");
    }
    EXPECT_EQ(seen, QStringList({"PTT1", "State1", "GetTxChar", "State2", "State0", "PTT0"}));
}

// Keys RTTY at once, one code per step, as an outside keyer does.
class ReadyKeyer : public FskKeyer {
public:
    bool Busy() override { return false; }
    void Put(int) override {}
    void Ptt(bool) override {}
};

// A half-duplex station does not hear itself, so the modem reports each
// character as it goes out, in every mode, Morse after PSK text included; a
// "\b" that catches its character still queued takes it back unsent. The
// echo lies between the start and the end of the transmission, where the
// window draws it in the transmit colour. A full-duplex station hears its own
// signal and prints it once, from the receiver.
TEST(ModemTransmit, ReportsEachCharacterAsItGoesOut)
{
    struct Case {
        QString mode;
        bool keyer = false;
        QString morse;
    };
    QList<Case> cases;
    for (const ModeCatalog::Mode& mode : ModeCatalog::Modes())
        cases << Case{mode.name, false, {}};
    cases << Case{QStringLiteral("rtty-L"), true, {}} << Case{QStringLiteral("bpsk"), false, QStringLiteral("de")};
    const QString text = QStringLiteral("cq de q1abc\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + (c.keyer ? " keyed by a line" : ""));
        ModemCore tx;
        ReadyKeyer keyer;
        if (c.keyer)
            tx.SetFskKeyer(&keyer);
        tx.SetMode(0, c.mode);
        tx.SetActive(0, true);
        tx.SetTx(true);
        tx.QueueText(text + QStringLiteral("x\b"));
        tx.QueueCw(c.morse);
        tx.SetReqRx(true);
        std::vector<float> audio;
        for (int guard = 0; tx.Tx() && guard < 100000; ++guard)
            tx.Transmit(1024, audio);
        QStringList order;
        QString echo;
        for (const ModemEvent& e : tx.TakeEvents()) {
            if (e.type == ModemEvent::Type::TxState && (e.value == 0 || e.value == 1))
                order << QStringLiteral("State%1").arg(e.value);
            if (e.type == ModemEvent::Type::RxChar) {
                EXPECT_EQ(e.channel, 0);
                if (order.isEmpty() || order.last() != QLatin1String("echo"))
                    order << QStringLiteral("echo");
                echo += e.text;
            }
        }
        EXPECT_EQ(echo.toStdString(), (text + c.morse).toStdString());
        EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), "State1 echo State0");
    }

    ModemCore loop;
    loop.SetFullDuplex(true);
    loop.SetActive(0, true);
    loop.SetCarrier(0, 1750);
    loop.SetTx(true);
    loop.QueueText(QStringLiteral("  cq de q1abc k\r"));
    loop.SetReqRx(true);
    std::vector<ModemEvent> heard;
    for (int guard = 0; loop.Tx() && guard < 100000; ++guard) {
        std::vector<float> block;
        loop.Transmit(1024, block);
        loop.Receive(block.data(), block.size());
        for (ModemEvent& e : loop.TakeEvents())
            heard.push_back(std::move(e));
    }
    const QString printed = Printed(heard);
    EXPECT_EQ(printed.count(QStringLiteral("q1abc")), 1) << printed.toStdString();
}

// A host that hands one typed character each time the modem asks, answering
// between blocks of one symbol as the modem's thread and the window do: the
// carrier never idles while typed text waits, so the transmission is as long
// as its preamble, its characters with their gaps and its postamble.
TEST(ModemTransmit, TypedTextGoesWithoutIdleSymbols)
{
    const QString typed = QStringLiteral("cq cq de q1abc q1abc pse k");
    ModemCore tx;
    tx.SetTx(true);
    std::vector<float> audio;
    qsizetype handed = 0;
    const auto symbolSamples = size_t(std::lround(tx.SampleRate() / 31.25));
    for (int guard = 0; tx.Tx() && guard < 100000; ++guard) {
        tx.Transmit(symbolSamples, audio);
        for (const ModemEvent& e : tx.TakeEvents()) {
            if (e.type != ModemEvent::Type::GetTxChar)
                continue;
            if (handed < typed.size())
                tx.QueueText(typed.mid(handed++, 1));
            else
                tx.SetReqRx(true);
        }
    }
    long long textSymbols = 0;
    for (const QChar c : typed)
        textSymbols += static_cast<long long>(Varicode::Bits(uchar(c.unicode())).size()) + 2;
    // Preamble and postamble of 32 symbols, and the carrier's fade.
    const double symbols = double(audio.size()) * 31.25 / tx.SampleRate();
    EXPECT_NEAR(symbols, double(32 + textSymbols + 32), 2.0);
}

// Mode and speed puts are answered, and RTTY snaps a PSK speed to its own.
TEST(ModemTransmit, AnswersModeAndSpeed)
{
    ModemCore core;
    core.TakeEvents();
    core.SetMode(2, QStringLiteral("rtty-U"));
    core.SetSpeed(2, 45);
    core.SetMode(2, QStringLiteral("no such mode"));
    QStringList seen;
    for (const ModemEvent& e : core.TakeEvents()) {
        if (e.type == ModemEvent::Type::Mode)
            seen << QStringLiteral("Mode%1:%2:%3").arg(e.channel).arg(e.value).arg(e.text);
        if (e.type == ModemEvent::Type::Speed)
            seen << QStringLiteral("Speed%1:%2").arg(e.channel).arg(e.number);
    }
    EXPECT_EQ(seen, QStringList({"Mode2:6:rtty-U", "Speed2:45.45", "Speed2:45.45", "Mode2:6:rtty-U"}));
}

// A mode of another family starts at the mode table's speed and reports it;
// a change of side band or of the BPSK name keeps the speed.
TEST(ModemTransmit, APickedModeTakesItsTableSpeed)
{
    struct Case {
        const char* from;
        double fromSpeed;
        const char* to;
        double speed;
    };
    const Case cases[] = {
        {"bpsk", 31.25, "mfsk-U", 15.625}, {"bpsk", 125, "rtty-U", 45.45}, {"rtty-L", 75, "GMSK", 31.25},
        {"FSK", 200, "qpsk-U", 31.25},     {"mfsk-L", 31.25, "mfsk-U", 31.25}, {"qpsk-L", 62.5, "qpsk-U", 62.5},
        {"bpsk", 62.5, "BPSK", 62.5},      {"rtty-U", 75, "rtty-L", 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        ModemCore core;
        core.SetMode(1, QString::fromLatin1(c.from));
        core.SetSpeed(1, c.fromSpeed);
        ASSERT_EQ(core.Speed(1), c.fromSpeed);
        core.TakeEvents();
        core.SetMode(1, QString::fromLatin1(c.to));
        EXPECT_EQ(core.Speed(1), c.speed);
        std::vector<double> reported;
        for (const ModemEvent& e : core.TakeEvents())
            if (e.type == ModemEvent::Type::Speed)
                reported.push_back(e.number);
        // The window shows the speed the engine reports.
        if (!reported.empty() || c.speed != c.fromSpeed) {
            EXPECT_EQ(reported, std::vector<double>{c.speed});
        }
    }
}

} // namespace

namespace {

// CW after the text: keyed carrier at the CW speed (20 wpm: 60 ms dots, 180 ms dashes).
TEST(ModemTransmit, SendsCwTextAtItsSpeed)
{
    ModemCore tx;
    tx.SetCwSpeed(20);
    tx.SetTx(true);
    tx.QueueCw(QStringLiteral("TE"));
    tx.SetReqRx(true);
    std::vector<float> audio;
    for (int guard = 0; tx.Tx() && guard < 10000; ++guard)
        tx.Transmit(1024, audio);
    // The keyed stretches: where the carrier's envelope (the peak over one
    // period of the 1750 Hz carrier) stands above half its height.
    std::vector<double> on;
    size_t run = 0;
    for (size_t i = 0; i + 7 < audio.size(); ++i) {
        float peak = 0;
        for (size_t k = i; k < i + 7; ++k)
            peak = std::max(peak, std::abs(audio[k]));
        if (peak > 0.4f) {
            ++run;
        } else if (run > 0) {
            on.push_back(1000.0 * double(run) / 11025);
            run = 0;
        }
    }
    ASSERT_GE(on.size(), 3u);
    EXPECT_NEAR(on[on.size() - 2], 180, 3);
    EXPECT_NEAR(on.back(), 60, 3);
}

// The last seconds of received sound go through the receivers again.
TEST(ModemReceive, PlaysBackTheLastSeconds)
{
    ModemCore rx;
    rx.SetCarrier(0, 1000);
    const std::vector<float> audio = SignalFiles::Psk31("  qrz de dk1abc k\r", 1000, 11025);
    rx.Receive(audio.data(), audio.size());
    ASSERT_TRUE(Printed(rx.TakeEvents()).contains(QStringLiteral("qrz de dk1abc k")));
    ASSERT_TRUE(rx.PlayBack(60));
    const std::vector<ModemEvent> again = rx.TakeEvents();
    EXPECT_TRUE(Printed(again).contains(QStringLiteral("qrz de dk1abc k"))) << Printed(again).toStdString();
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again.front().type, ModemEvent::Type::PlayBack);
    EXPECT_EQ(again.front().value, 1);
    EXPECT_EQ(again.back().type, ModemEvent::Type::PlayBack);
    EXPECT_EQ(again.back().value, 0);
}

// A notch removes a steady tone from what the receivers and the spectrum get.
TEST(ModemReceive, NotchTakesOutATone)
{
    ModemCore rx;
    std::vector<float> tone(11025 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.5 * std::sin(2 * std::numbers::pi * 1500 * double(i) / 11025));
    rx.Receive(tone.data(), tone.size());
    const size_t bin = size_t(std::lround(1500 / rx.SpectrumBinHz()));
    const float before = rx.Spectrum()[bin];
    rx.SetNotches({1500});
    rx.Receive(tone.data(), tone.size());
    EXPECT_LT(rx.Spectrum()[bin], before - 30);
}

} // namespace

namespace {

// A sender whose clock runs 500 ppm fast: the offset is measured, and with the
// correction on the receiver's clock takes it over.
TEST(ModemReceive, MeasuresAndCorrectsTheSendersClock)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "cq cq de dk1abc dk1abc pse k\r";
    const std::vector<float> audio = SignalFiles::Psk31(text, 1000, 11025, 31.25 * 1.0005);
    for (const bool correct : {false, true}) {
        ModemCore rx;
        rx.SetCarrier(0, 1000);
        rx.SetAtc(correct);
        const QString heard = Printed(Hear(rx, audio));
        EXPECT_NEAR(rx.Atc(), 500, 120) << correct;
        EXPECT_LE(SignalFiles::EditsFrom(heard, QString::fromStdString(text)), 0) << heard.toStdString();
    }
}

} // namespace

namespace {

// Bad sound (a burst of NaN, wild values, silence) neither stops the receiver
// nor fills it with garbage for good: the signal after it is read.
TEST(ModemReceive, RecoversFromBrokenSound)
{
    std::vector<float> audio(11025, std::numeric_limits<float>::quiet_NaN());
    audio.insert(audio.end(), 5000, 1e30f);
    audio.insert(audio.end(), 11025, 0.0f);
    const std::vector<float> signal = SignalFiles::Psk31("  de dk1abc k\r", 1000, 11025);
    audio.insert(audio.end(), signal.begin(), signal.end());
    ModemCore rx;
    rx.SetCarrier(0, 1000);
    const QString heard = Printed(Hear(rx, audio));
    EXPECT_TRUE(heard.contains(QStringLiteral("de dk1abc k"))) << heard.toStdString();
    EXPECT_NEAR(rx.Carrier(0), 1000, 5);
}

// Band noise alone prints nothing: the receivers hold their text while no
// signal stands out.
TEST(ModemReceive, NoiseAlonePrintsNothing)
{
    std::mt19937 random(3);
    std::normal_distribution<float> gauss(0, 0.3f);
    std::vector<float> noise(size_t(11025 * 30));
    for (float& s : noise)
        s = gauss(random);
    for (const char* mode : {"mfsk-U", "mfsk-L", "GMSK", "FSK", "FSK-W"}) {
        ModemCore rx;
        rx.SetMode(0, QString::fromLatin1(mode));
        rx.SetCarrier(0, 1500);
        EXPECT_EQ(Printed(Hear(rx, noise)), QString()) << mode;
    }
}

} // namespace

// The family names the macros and the log entry show for each mode of the list.
TEST(ModeCatalogFamily, EachModeNamesItsFamily)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BPSK", "BPSK"},   {"bpsk", "BPSK"},   {"qpsk-L", "QPSK"}, {"qpsk-U", "QPSK"},
        {"rtty-L", "RTTY"}, {"rtty-U", "RTTY"}, {"mfsk-L", "MFSK"}, {"mfsk-U", "MFSK"},
        {"GMSK", "GMSK"},   {"FSK", "FSK"},     {"FSK-W", "FSK-W"}, {"MFSK16", ""},
        {"", ""},
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ(ModeCatalog::FamilyOf(QString::fromLatin1(name)), QString::fromLatin1(family)) << name;
}
