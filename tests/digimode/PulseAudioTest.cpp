#include "PulseAudioServer.h"
#include "SignalFiles.h"

#include "digimode/MmvariModem.h"
#include "digimode/sound/AlsaMixer.h"
#include "digimode/sound/QtSoundPorts.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program's modem receiving channel 0 at 1200 Hz from the default device,
// with what it prints and the errors it reports.
struct Listener {
    MmvariModem engine;
    QString heard;
    QSignalSpy errors{&engine, &MmvariEngine::OnError};

    Listener()
    {
        QObject::connect(&engine, &MmvariEngine::OnRxChar, [this](int ch, const QString& c, int) {
            if (ch == 0)
                heard += c;
        });
        engine.SetChannelRxCarrier(0, 1200);
        engine.SetbActive(true);
    }
};

// Sound through a real server: paplay plays a generated PSK31 file into the
// null sink, the engine records the sink's monitor through Qt Multimedia and
// prints the text; then, full duplex, it hears its own transmission.
// One server for the whole run: Qt's sound back end keeps its first connection,
// so ctest runs this suite in a process of its own.
TEST(PulseAudioEndToEnd, HearsAPlayedFileAndItsOwnTransmission)
{
    if (!PulseAudioServer::Available())
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseAudioServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(QtSoundPorts::RecordingDeviceNames().contains(QStringLiteral("VornikIn")))
        << QtSoundPorts::RecordingDeviceNames().join(QLatin1Char(',')).toStdString();

    Listener rx;
    MmvariModem& engine = rx.engine;
    QString& heard = rx.heard;
    QSignalSpy& errors = rx.errors;

    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("psk31.wav"));
    ASSERT_TRUE(SignalFiles::WriteWav(wav, SignalFiles::Psk31("    cq cq de dl1xyz pse k\r", 1200, 11025), 11025));
    QString ignored;
    ASSERT_TRUE(server.Pactl({QStringLiteral("-d"), QStringLiteral("vornik_test"), wav}, &ignored,
                             QStringLiteral("paplay")));
    QTRY_VERIFY_WITH_TIMEOUT(heard.contains(QStringLiteral("cq cq de dl1xyz pse k")), 30000);
    EXPECT_TRUE(errors.isEmpty()) << errors.at(0).at(0).toString().toStdString();

    // Full duplex: the transmission goes to the sink and comes back through its monitor.
    heard.clear();
    engine.SetbLoopExternal(true);
    engine.SetbNET(false);
    engine.SetwTxCarrier(1200);
    QSignalSpy states(&engine, &MmvariEngine::OnTxState);
    engine.SetbTX(true);
    engine.QueueTxText(QStringLiteral("tnx fer call 73\r"));
    engine.SetbReqRX(true);
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().at(0).toInt() == 0, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(heard.contains(QStringLiteral("tnx fer call 73")), 10000);
}

// The sound server dies while the engine receives and comes back: the loss is
// reported and the engine hears again without being told. A suite of its
// own: Qt's sound back end must meet this server first.
TEST(SoundServerRestart, ReceiveResumesWhenTheServerIsBack)
{
    if (!PulseAudioServer::Available())
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseAudioServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(QtSoundPorts::RecordingDeviceNames().contains(QStringLiteral("VornikIn")));
    Listener rx;
    QString& heard = rx.heard;
    QSignalSpy& errors = rx.errors;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("psk31.wav"));
    ASSERT_TRUE(SignalFiles::WriteWav(wav, SignalFiles::Psk31("    cq cq de dl1xyz pse k\r", 1200, 11025), 11025));
    const auto play = [&] {
        QString ignored;
        return server.Pactl({QStringLiteral("-d"), QStringLiteral("vornik_test"), wav}, &ignored,
                            QStringLiteral("paplay"));
    };
    ASSERT_TRUE(play());
    QTRY_VERIFY_WITH_TIMEOUT(heard.contains(QStringLiteral("cq cq de dl1xyz pse k")), 30000);
    ASSERT_TRUE(errors.isEmpty());

    server.Kill();
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith(QStringLiteral("Sound input"))) << errors.at(0).at(0).toString().toStdString();
    ASSERT_TRUE(server.Start());
    heard.clear();
    // The engine may take some seconds to find the server again: play until it hears.
    const QDeadlineTimer deadline(60000);
    while (!heard.contains(QStringLiteral("cq cq de dl1xyz pse k")) && !deadline.hasExpired()) {
        ASSERT_TRUE(play());
        QTest::qWait(500);
    }
    EXPECT_TRUE(heard.contains(QStringLiteral("cq cq de dl1xyz pse k"))) << heard.toStdString();
    EXPECT_EQ(errors.size(), 1);
}

// The mixer's lines through ALSA's pulse control: the sink's volume set here
// is what the server reports.
TEST(PulseAudioMixer, SetsThePlaybackLevel)
{
    if (!PulseAudioServer::Available())
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseAudioServer server;
    ASSERT_TRUE(server.Start());
    AlsaMixer mixer;
    ASSERT_TRUE(mixer.Open(QStringLiteral("pulse")));
    EXPECT_EQ(mixer.DestinationName(0), QStringLiteral("Master"));
    EXPECT_EQ(mixer.DestinationName(1), QStringLiteral("Capture"));
    ASSERT_TRUE(mixer.SetVolume(0, -1, 32768, -1, false));
    QString volume;
    ASSERT_TRUE(server.Pactl({QStringLiteral("get-sink-volume"), QStringLiteral("vornik_test")}, &volume));
    EXPECT_TRUE(volume.contains(QStringLiteral("50%"))) << volume.toStdString();
    AlsaMixer again;
    ASSERT_TRUE(again.Open(QStringLiteral("pulse")));
    EXPECT_NEAR(again.Volume(0, -1).value_or(-1), 32768, 700);
}

} // namespace
