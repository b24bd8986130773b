#include "FldigiPeer.h"
#include "ModemAudio.h"
#include "PulseAudioServer.h"
#include "SignalFiles.h"

#include "digimode/ModemCore.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

constexpr int kRate = 11025;
constexpr double kCarrier = 1500;

// One mode as both programs name it. fldigi's waterfall side band stands for
// the radio's in PSK; its RTTY keeps mark on the higher audio tone either way,
// as our rtty-U does.
struct PeerMode {
    const char* ours;
    double baud;
    const char* theirs;
    const char* sideBand;
    const char* text;
};

void PrintTo(const PeerMode& m, std::ostream* os) { *os << m.ours << " / " << m.theirs << " " << m.sideBand; }

// Character errors of what a receiver printed against what was sent, in
// percent; letter case does not count (RTTY has one case), nor the line ends
// fldigi frames an MFSK transmission with.
double ErrorPercent(const QString& heard, const QString& sent)
{
    return 100.0 * SignalFiles::EditsFrom(heard.trimmed().toUpper(), sent.toUpper()) / double(sent.size());
}

// Sound between the two programs goes through a private PulseAudio server's
// null sink: what one plays there, the other records from its monitor.
// fldigi and the server are started once for the suite: fldigi takes a few
// seconds to come up. fldigi does not listen while it transmits, nor we.
class FldigiPeerTest : public ::testing::TestWithParam<PeerMode> {
protected:
    static void SetUpTestSuite()
    {
        if (!PulseAudioServer::Available() || !FldigiPeer::Available())
            return;
        server_ = std::make_unique<PulseAudioServer>();
        if (!server_->Start())
            return;
        peer_ = std::make_unique<FldigiPeer>();
        if (!peer_->Start())
            peer_.reset();
    }

    static void TearDownTestSuite()
    {
        peer_.reset();
        server_.reset();
    }

    void SetUp() override
    {
        if (!FldigiPeer::Available())
            GTEST_SKIP() << "fldigi or Xvfb is not installed (scripts/setup.sh installs them)";
        if (!PulseAudioServer::Available())
            GTEST_SKIP() << "pulseaudio is not installed";
        ASSERT_TRUE(peer_) << "fldigi did not start or does not answer on XML-RPC";
        const PeerMode m = GetParam();
        ASSERT_TRUE(peer_->Call(QStringLiteral("modem.set_by_name"), {QString::fromLatin1(m.theirs)}));
        ASSERT_TRUE(peer_->Call(QStringLiteral("main.set_wf_sideband"), {QString::fromLatin1(m.sideBand)}));
        ASSERT_TRUE(peer_->Call(QStringLiteral("modem.set_carrier"), {int(kCarrier)}));
        ASSERT_EQ(peer_->Call(QStringLiteral("modem.get_name")), QString::fromLatin1(m.theirs));
        // A change of mode or side band restarts fldigi's modem, which takes longer on a busy
        // machine (two seconds on two busy cores); a signal arriving meanwhile loses its first
        // characters.
        QThread::msleep(2000);
    }

    static std::unique_ptr<PulseAudioServer> server_;
    static std::unique_ptr<FldigiPeer> peer_;
};

std::unique_ptr<PulseAudioServer> FldigiPeerTest::server_;
std::unique_ptr<FldigiPeer> FldigiPeerTest::peer_;

TEST_P(FldigiPeerTest, FldigiReadsOurTransmission)
{
    const PeerMode m = GetParam();
    const QString text = QString::fromLatin1(m.text);
    ModemCore tx(kRate);
    tx.SetMode(0, QString::fromLatin1(m.ours));
    tx.SetSpeed(0, m.baud);
    tx.SetTxCarrier(kCarrier);
    // Two blanks lead the text, as an operator's transmission starts: fldigi's decoder may still
    // be locking on after a change of side band, and what it heard is compared trimmed.
    const std::vector<float> audio = ModemAudio::Send(tx, QStringLiteral("  ") + text);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("ours.wav"));
    ASSERT_TRUE(SignalFiles::WriteWav(wav, audio, kRate));

    ASSERT_TRUE(peer_->Call(QStringLiteral("text.clear_rx")));
    ASSERT_TRUE(server_->Pactl({QStringLiteral("-d"), QStringLiteral("vornik_test"), wav}, nullptr,
                               QStringLiteral("paplay")));
    // fldigi prints a character a little after its last symbol, later on a busy
    // machine: what it prints is read until it is right or has not grown for two seconds.
    QString heard;
    QElapsedTimer unchanged;
    unchanged.start();
    for (const QDeadlineTimer cap(kEventWaitMs);
         ErrorPercent(heard, text) > 0 && unchanged.elapsed() < 2000 && !cap.hasExpired();) {
        QThread::msleep(100);
        const QString now = peer_->ReceivedText();
        if (now != heard)
            unchanged.start();
        heard = now;
    }
    const double errors = ErrorPercent(heard, text);
    std::cout << "fldigi reads " << m.ours << ": " << errors << " % character errors\n";
    EXPECT_LT(errors, 1.0) << heard.toStdString();
}

TEST_P(FldigiPeerTest, WeReadFldigisTransmission)
{
    const PeerMode m = GetParam();
    const QString text = QString::fromLatin1(m.text);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("theirs.wav"));
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--server=") + server_->Server(), QStringLiteral("-d"),
                                             QStringLiteral("vornik_in"), QStringLiteral("--rate=%1").arg(kRate),
                                             QStringLiteral("--channels=1"), QStringLiteral("--format=s16le"),
                                             // Room for a busy machine: a lost block would cut the signal.
                                             QStringLiteral("--latency-msec=500"),
                                             QStringLiteral("--file-format=wav"), wav});
    ASSERT_TRUE(recorder.waitForStarted(kEventWaitMs));
    // fldigi keys only once the recording has begun: a busy machine starts parec late.
    constexpr qint64 kWavHeaderBytes = 44;
    for (const QDeadlineTimer cap(kEventWaitMs);
         QFileInfo(wav).size() <= kWavHeaderBytes && !cap.hasExpired();)
        QThread::msleep(100);
    QElapsedTimer recording;
    recording.start();
    QThread::msleep(500);
    const bool sent = peer_->Transmit(text, 60000);
    // fldigi is back on receive while the end of its sound still waits in the
    // server's buffers: MFSK16's last seconds carry the end of the text
    // through the interleaver. The recording is kept until it holds four
    // seconds more than had passed by then, however late parec writes them.
    const qint64 wanted =
        kWavHeaderBytes + qint64(sizeof(qint16)) * kRate * (recording.elapsed() + 4000) / 1000;
    for (const QDeadlineTimer cap(kEventWaitMs); QFileInfo(wav).size() < wanted && !cap.hasExpired();)
        QThread::msleep(100);
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished(kEventWaitMs));
    ASSERT_TRUE(sent) << "fldigi did not finish its transmission";
    int rate = 0;
    const std::vector<float> audio = SignalFiles::ReadWav(wav, &rate);
    ASSERT_EQ(rate, kRate);

    ModemCore rx(kRate);
    rx.SetMode(0, QString::fromLatin1(m.ours));
    rx.SetSpeed(0, m.baud);
    rx.SetCarrier(0, kCarrier);
    const QString heard = ModemAudio::Printed(ModemAudio::Hear(rx, audio));
    const double errors = ErrorPercent(heard, text);
    std::cout << "we read fldigi's " << m.theirs << " " << m.sideBand << ": " << errors << " % character errors\n";
    EXPECT_LT(errors, 1.0) << heard.toStdString();
}

// Short texts keep each transmission to a few seconds.
INSTANTIATE_TEST_SUITE_P(
    EachMode, FldigiPeerTest,
    ::testing::Values(PeerMode{"bpsk", 31.25, "BPSK31", "USB", "cq cq de dl1xyz dl1xyz pse k"},
                      PeerMode{"qpsk-U", 31.25, "QPSK31", "USB", "cq cq de dl1xyz dl1xyz pse k"},
                      PeerMode{"qpsk-L", 31.25, "QPSK31", "LSB", "ur rst 599 name jan qth riga"},
                      PeerMode{"rtty-U", 45.45, "RTTY", "USB", "CQ CQ DE DL1XYZ DL1XYZ PSE K"},
                      PeerMode{"mfsk-U", 15.625, "MFSK16", "USB", "cq cq de dl1xyz dl1xyz pse k"},
                      PeerMode{"mfsk-L", 31.25, "MFSK32", "LSB", "ur rst 599 name jan qth riga"}),
    [](const ::testing::TestParamInfo<PeerMode>& info) {
        return std::string(info.param.theirs) + info.param.sideBand;
    });

} // namespace
