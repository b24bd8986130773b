/*
 * Checks the RTTY modem against the minimodem program in both directions, then compares the two
 * receivers on weak signals. Audio passes between them as WAV files at 11025 samples per second in
 * a temporary directory, with minimodem run as a child process. Each test skips itself when
 * minimodem is not found on the search path.
 */
#include "ModemAudio.h"
#include "SignalFiles.h"

#include "digimode/ModemCore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool HaveMinimodem() { return !QStandardPaths::findExecutable(QStringLiteral("minimodem")).isEmpty(); }

// minimodem's RTTY sends mark at 2125 Hz and space at 2295 Hz: the lower
// audio tone is mark, as on lower side band, with the carrier between them.
TEST(RttyWithMinimodem, ReadsWhatMinimodemSends)
{
    if (!HaveMinimodem())
        GTEST_SKIP() << "minimodem is not installed";
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("rtty.wav"));
    QProcess tx;
    tx.start(QStringLiteral("minimodem"), {"--tx", "-f", wav, "-R", "11025", "-M", "2125", "-S", "2295", "rtty"});
    ASSERT_TRUE(tx.waitForStarted());
    tx.write("RYRY CQ DE UA3XYZ 599 73 K\n");
    // minimodem sends its standard input until that ends. Left open, it would keep waiting for
    // text and the wait for its exit would time out.
    tx.closeWriteChannel();
    ASSERT_TRUE(tx.waitForFinished(30000));
    std::vector<float> audio = SignalFiles::ReadWav(wav);
    ASSERT_FALSE(audio.empty());
    SignalFiles::AddNoise(audio, 5, 2500, 11025);

    ModemCore rx;
    rx.SetMode(0, QStringLiteral("rtty-L"));
    // Halfway between the tones: 2210 - 85 = 2125 for mark and 2210 + 85 = 2295 for space.
    rx.SetCarrier(0, 2210);
    QString heard;
    // Events are taken after each block. The last block may be short: 1300 samples would go in as
    // 512, 512 and 276.
    for (size_t at = 0; at < audio.size(); at += 512) {
        rx.Receive(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        for (const ModemEvent& e : rx.TakeEvents())
            if (e.type == ModemEvent::Type::RxChar)
                heard += e.text;
    }
    // The leading RYRY is not asked for, so characters misread at the very start do not fail the
    // test.
    EXPECT_TRUE(heard.contains(QStringLiteral("CQ DE UA3XYZ 599 73 K"))) << heard.toStdString();
}

TEST(RttyWithMinimodem, MinimodemReadsWhatWeSend)
{
    if (!HaveMinimodem())
        GTEST_SKIP() << "minimodem is not installed";
    ModemCore tx;
    tx.SetMode(0, QStringLiteral("rtty-L"));
    tx.SetTxCarrier(2210);
    std::vector<float> audio(5000, 0.0f);
    tx.SetTx(true);
    tx.QueueText(QStringLiteral("RYRY CQ DE DK1ABC 599 73 K\r\n"));
    // Requests the return to receive after the text is queued. The loop then runs until Tx() turns
    // false, and the guard ends it after 10000 rounds if that never happens.
    tx.SetReqRx(true);
    for (int guard = 0; tx.Tx() && guard < 10000; ++guard)
        tx.Transmit(1024, audio);
    // One second of silence, so the last character does not lie at the very end of the recording.
    audio.insert(audio.end(), 11025, 0.0f);
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("ours.wav"));
    ASSERT_TRUE(SignalFiles::WriteWav(wav, audio, 11025));

    QProcess rx;
    rx.start(QStringLiteral("minimodem"), {"--rx", "-q", "-f", wav, "-M", "2125", "-S", "2295", "rtty"});
    ASSERT_TRUE(rx.waitForFinished(30000));
    const QString heard = QString::fromLatin1(rx.readAllStandardOutput());
    EXPECT_TRUE(heard.contains(QStringLiteral("CQ DE DK1ABC 599 73 K"))) << heard.toStdString();
}

// Our transmissions through noise, read by our receiver and by minimodem from
// the same recordings: ours prints no more character errors at any level.
TEST(RttyWithMinimodem, WeakSignalsReadNoWorseThanMinimodem)
{
    if (!HaveMinimodem())
        GTEST_SKIP() << "minimodem is not installed";
    QString text;
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("CQ CQ DE DK1ABC DK1ABC PSE K 599 73 TNX FER QSO GL ES HPE CUAGN ");
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("weak.wav"));
    for (const double snr : {5.0, 0.0, -5.0, -8.0}) {
        int ours = 0;
        int theirs = 0;
        // Errors are summed over three noise seeds for each level, so a single unlucky recording
        // does not decide the comparison.
        for (unsigned seed = 1; seed <= 3; ++seed) {
            ModemCore tx;
            tx.SetMode(0, QStringLiteral("rtty-L"));
            tx.SetTxCarrier(2210);
            std::vector<float> audio = ModemAudio::Send(tx, text);
            SignalFiles::AddNoise(audio, snr, 2500, 11025, seed);
            // The same file is overwritten for each seed, so minimodem must have finished reading
            // it before the next round starts.
            ASSERT_TRUE(SignalFiles::WriteWav(wav, audio, 11025));

            ModemCore rx;
            rx.SetMode(0, QStringLiteral("rtty-L"));
            rx.SetCarrier(0, 2210);
            ours += SignalFiles::EditsFrom(ModemAudio::Printed(ModemAudio::Hear(rx, audio)), text);
            QProcess minimodem;
            minimodem.start(QStringLiteral("minimodem"), {"--rx", "-q", "-f", wav, "-M", "2125", "-S", "2295", "rtty"});
            ASSERT_TRUE(minimodem.waitForFinished(60000));
            theirs += SignalFiles::EditsFrom(QString::fromLatin1(minimodem.readAllStandardOutput()), text);
        }
        EXPECT_LE(ours, theirs) << snr << " dB";
    }
}

} // namespace
