#include "SignalFiles.h"

#include "digimode/MmvariModem.h"
#include "digimode/ModemCore.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/dsp/LiquidFilter.h"
#include "digimode/sound/FileSoundPorts.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The engine's events as one line each, in arrival order.
class EventLog : public QObject {
public:
    QStringList lines;
    QString text;

    explicit EventLog(MmvariEngine& engine)
    {
        connect(&engine, &MmvariEngine::OnMode, this,
                [this](int ch, int index, const QString& mode) { lines << QStringLiteral("Mode %1 %2 %3").arg(ch).arg(index).arg(mode); });
        connect(&engine, &MmvariEngine::OnSpeed, this,
                [this](int ch, double baud) { lines << QStringLiteral("Speed %1 %2").arg(ch).arg(baud); });
        connect(&engine, &MmvariEngine::OnTxState, this,
                [this](int state) { lines << QStringLiteral("TxState %1").arg(state); });
        connect(&engine, &MmvariEngine::OnPTT, this, [this](int tx) { lines << QStringLiteral("PTT %1").arg(tx); });
        connect(&engine, &MmvariEngine::OnRxChar, this,
                [this](int ch, const QString& c, int) { if (ch == 0) text += c; });
    }
};

SoundPortFactory FileFactory(const QString& wav, std::shared_ptr<RecordedOutput::Tape> tape, double pace = 8)
{
    SoundPortFactory f;
    f.OpenInput = [wav, pace](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
        return WavFileInput::Open(wav, pace, error);
    };
    f.OpenOutput = [tape](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
        return std::make_unique<RecordedOutput>(48000, tape);
    };
    return f;
}

// Both engines answer puts and a transmission with the same events in the same order.
template <typename Engine>
void CheckAnswers(Engine& engine)
{
    EventLog log(engine);
    engine.SetbActive(true);
    engine.SetChannelMode(0, QStringLiteral("qpsk-U"));
    engine.SetChannelSpeed(0, 62.5);
    EXPECT_TRUE(log.lines.isEmpty()) << "events arrive queued, after the call";
    QTRY_VERIFY_WITH_TIMEOUT(log.lines.size() >= 2, 10000);
    EXPECT_EQ(log.lines.mid(0, 2), QStringList({"Mode 0 10 qpsk-U", "Speed 0 62.5"}));
    EXPECT_EQ(engine.ChannelMode(0), QStringLiteral("qpsk-U"));
    log.lines.clear();
    engine.SetbTX(true);
    QTRY_VERIFY_WITH_TIMEOUT(log.lines.size() >= 2, 10000);
    engine.QueueTxText(QStringLiteral("73"));
    engine.SetbReqRX(true);
    if constexpr (std::is_same_v<Engine, ScriptedEngine>)
        engine.ScriptEvent([&engine] {
            emit engine.OnTxState(0);
            emit engine.OnPTT(0);
        });
    QTRY_VERIFY_WITH_TIMEOUT(log.lines.contains(QStringLiteral("PTT 0")), 20000);
    EXPECT_EQ(log.lines, QStringList({"PTT 1", "TxState 1", "TxState 2", "TxState 0", "PTT 0"}));
}

TEST(EngineAnswers, ScriptedEngineRecordsAndAnswers)
{
    ScriptedEngine engine;
    CheckAnswers(engine);
    EXPECT_EQ(engine.TxText, QStringLiteral("73"));
    EXPECT_TRUE(engine.Calls.contains(QStringLiteral("SetChannelMode(0,qpsk-U)")));
}

TEST(EngineAnswers, ModemAnswersAndSendsTheText)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025, 0.0f), 11025));
    auto tape = std::make_shared<RecordedOutput::Tape>();
    MmvariModem engine(FileFactory(wav, tape));
    engine.SetwTxCarrier(1200);
    engine.SetbNET(false);
    CheckAnswers(engine);

    // The played sound (48 kHz, resampled from the modem's rate) carries the text.
    std::vector<float> played;
    {
        std::lock_guard lock(tape->mutex);
        played = tape->samples;
    }
    ASSERT_FALSE(played.empty());
    LiquidResampler down(11025.0 / 48000);
    std::vector<float> at11k;
    down.Process(played.data(), unsigned(played.size()), at11k);
    at11k.insert(at11k.end(), 11025, 0.0f);
    ModemCore rx;
    rx.SetMode(0, QStringLiteral("qpsk-U"));
    rx.SetSpeed(0, 62.5);
    rx.SetCarrier(0, 1200);
    rx.Receive(at11k.data(), at11k.size());
    QString heard;
    for (const ModemEvent& e : rx.TakeEvents())
        if (e.type == ModemEvent::Type::RxChar)
            heard += e.text;
    EXPECT_TRUE(heard.contains(QStringLiteral("73"))) << heard.toStdString();
}

// A stereo recording at 22050 Hz with the signal on the right: the engine
// resamples to 11025 Hz and listens to the channel chosen.
TEST(EngineReceive, ReadsTheChosenChannelOfAFile)
{
    const std::vector<float> signal = SignalFiles::Psk31("  cq de dl2xyz k\r", 1500, 22050);
    std::vector<float> stereo;
    for (float s : signal) {
        stereo.push_back(0.0f);
        stereo.push_back(s);
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("stereo.wav"));
    {
        // A two-channel header over the interleaved samples.
        ASSERT_TRUE(WavFile::Write(wav, stereo, 22050));
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(22);
        const uint16_t two = 2;
        f.write(reinterpret_cast<const char*>(&two), 2);
        const uint32_t byteRate = 22050 * 4;
        f.seek(28);
        f.write(reinterpret_cast<const char*>(&byteRate), 4);
        const uint16_t align = 4;
        f.write(reinterpret_cast<const char*>(&align), 2);
    }
    MmvariModem engine(FileFactory(wav, std::make_shared<RecordedOutput::Tape>()));
    EventLog log(engine);
    QSignalSpy waves(&engine, &MmvariEngine::OnDrawWave);
    engine.SetChannelRxCarrier(0, 1500);
    engine.SetwSoundCH(2);
    engine.SetbActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(log.text.contains(QStringLiteral("cq de dl2xyz k")), 20000);
    EXPECT_EQ(engine.ChannelRxCarrier(0), 1500);
    // The keying-envelope picture gets the last samples with each spectrum line.
    ASSERT_FALSE(waves.isEmpty());
    EXPECT_EQ(waves.last().at(0).toInt(), 2489);
    const std::vector<int> wave = engine.WaveSamples();
    ASSERT_EQ(wave.size(), 2489u);
    EXPECT_GT(*std::max_element(wave.begin(), wave.end()), 200);
}

// A device that stops delivering: reported once, no crash, the engine keeps answering.
TEST(EngineReceive, ReportsAVanishedDevice)
{
    class Vanishing : public SoundInput {
    public:
        double Rate() const override { return 44100; }
        int Channels() const override { return 1; }
        bool Read(std::vector<float>& frames, QString* error) override
        {
            if (++reads_ > 3) {
                *error = QStringLiteral("device removed");
                return false;
            }
            frames.resize(frames.size() + 441, 0.1f);
            return true;
        }

    private:
        int reads_ = 0;
    };
    SoundPortFactory f;
    f.OpenInput = [](const QString&, QString*) -> std::unique_ptr<SoundInput> { return std::make_unique<Vanishing>(); };
    f.OpenOutput = [](const QString&, QString* error) -> std::unique_ptr<SoundOutput> {
        *error = QStringLiteral("no playback device");
        return nullptr;
    };
    MmvariModem engine(f);
    QSignalSpy errors(&engine, &MmvariEngine::OnError);
    engine.SetbActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(errors.size() >= 2, 10000);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("no playback device")));
    EXPECT_TRUE(errors.at(1).at(0).toString().contains(QStringLiteral("device removed")));
    QSignalSpy modes(&engine, &MmvariEngine::OnMode);
    engine.SetChannelMode(0, QStringLiteral("rtty-U"));
    QTRY_VERIFY_WITH_TIMEOUT(modes.size() == 1, 10000);
}

// A recording device that fails, stays away for a while and comes back:
// the loss is reported once and receive resumes by itself.
TEST(EngineReceive, ResumesWhenTheDeviceComesBack)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("psk31.wav"));
    ASSERT_TRUE(SignalFiles::WriteWav(wav, SignalFiles::Psk31("  cq de dl2xyz k\r", 1500, 11025), 11025));
    class Failing : public SoundInput {
    public:
        double Rate() const override { return 11025; }
        int Channels() const override { return 1; }
        bool Read(std::vector<float>&, QString* error) override
        {
            *error = QStringLiteral("the recording device stopped");
            return false;
        }
    };
    auto opens = std::make_shared<int>(0);
    SoundPortFactory f;
    f.OpenInput = [wav, opens](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
        // Open, lost, away for two tries, back.
        switch ((*opens)++) {
        case 0:
            return std::make_unique<Failing>();
        case 1:
        case 2:
            *error = QStringLiteral("no sound server");
            return nullptr;
        default:
            return WavFileInput::Open(wav, 8, error);
        }
    };
    f.OpenOutput = [](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
        return std::make_unique<RecordedOutput>(48000, std::make_shared<RecordedOutput::Tape>());
    };
    MmvariModem engine(f);
    EventLog log(engine);
    QSignalSpy errors(&engine, &MmvariEngine::OnError);
    engine.SetChannelRxCarrier(0, 1500);
    engine.SetbActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(log.text.contains(QStringLiteral("cq de dl2xyz k")), 60000);
    EXPECT_GE(*opens, 4);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("the recording device stopped")));
}

} // namespace

namespace {

class RecordedLines : public SerialLines {
public:
    RecordedLines(QString device, QStringList& journal) : device_(std::move(device)), journal_(journal)
    {
        journal_ << QStringLiteral("open %1").arg(device_);
    }
    ~RecordedLines() override { journal_ << QStringLiteral("close"); }
    QString Device() const override { return device_; }
    bool SetLine(Line line, bool on) override
    {
        journal_ << QStringLiteral("%1 %2").arg(line == Rts ? "RTS" : "DTR").arg(on ? 1 : 0);
        return true;
    }

private:
    QString device_;
    QStringList& journal_;
};

// The engine keys its PTT port with the lines switched on, and opens the port
// only to transmit.
TEST(EnginePtt, KeysTheSerialPortLinesWhileTransmitting)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025, 0.0f), 11025));
    QStringList journal;
    MmvariModem engine(FileFactory(wav, std::make_shared<RecordedOutput::Tape>()), nullptr,
                       [&journal](const QString& device, QString*) -> std::unique_ptr<SerialLines> {
                           return std::make_unique<RecordedLines>(device, journal);
                       });
    engine.SetstrPTTPort(QStringLiteral("COM3"));
    engine.SetPTTLine(0, 1);
    engine.SetPTTLine(1, 0);
    engine.SetbActive(true);
    EXPECT_TRUE(journal.isEmpty()) << "a port is not opened before it keys";
    QSignalSpy ptt(&engine, &MmvariEngine::OnPTT);
    engine.SetbTX(true);
    QTRY_VERIFY_WITH_TIMEOUT(ptt.size() == 1, 10000);
    engine.SetbTX(false);
    QTRY_VERIFY_WITH_TIMEOUT(ptt.size() == 2, 10000);
    EXPECT_EQ(journal, QStringList({"open /dev/ttyS2", "RTS 1", "DTR 0", "RTS 0", "DTR 0", "close"}));
}

} // namespace
