/*
 * Drives a whole modem engine on recorded silence to check which way RTTY leaves it when the PTT
 * port is "EXTFSK". Each test writes one second of silence, gives the engine sound ports made from
 * it, and names the keying library before choosing the port. One then sends two characters and
 * reads the library's own journal; the other names a library that does not exist and waits for the
 * engine's error.
 */
#include "digimode/MmvariModem.h"
#include "digimode/sound/FileSoundPorts.h"

#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The output's tape is held by nobody else, so sound sent there is dropped. The path is captured
// by value and outlives the argument.
SoundPortFactory Silence(const QString& wav)
{
    SoundPortFactory f;
    f.OpenInput = [wav](const QString&, QString* error) -> std::unique_ptr<SoundInput> {
        return WavFileInput::Open(wav, 8, error);
    };
    f.OpenOutput = [](const QString&, QString*) -> std::unique_ptr<SoundOutput> {
        return std::make_unique<RecordedOutput>(11025, std::make_shared<RecordedOutput::Tape>());
    };
    return f;
}

// With the port "EXTFSK" RTTY is keyed through the outside library: PTT on,
// the ITA2 codes with their shifts, PTT off.
TEST(FskKeying, SendsRttyThroughTheOutsideLibrary)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025, 0.0f), 11025));
    // Declared after the directory, the engine is destroyed first, so its input file outlasts it.
    MmvariModem engine(Silence(wav));
    engine.SetExtFskLibrary(QStringLiteral(FAKE_EXTFSK));
    engine.SetstrPTTPort(QStringLiteral("EXTFSK"));
    engine.SetChannelMode(0, QStringLiteral("rtty-L"));
    engine.SetbActive(true);
    // Attached before transmitting starts, so that no state change is missed.
    QSignalSpy states(&engine, &MmvariEngine::OnTxState);
    engine.SetbTX(true);
    engine.QueueTxText(QStringLiteral("E3"));
    engine.SetbReqRX(true);
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.last().at(0).toInt() == 0, 20000);

    // Opening the same path again gives the copy already loaded in the process, with the journal
    // the engine filled.
    QLibrary fake(QStringLiteral(FAKE_EXTFSK));
    using Journal = const char* (*)();
    auto journal = reinterpret_cast<Journal>(fake.resolve("extfskTestJournal"));
    ASSERT_NE(journal, nullptr);
    // E in letters (LTRS 31, E 1), then 3 in figures (FIGS 27, 3 is 1 again).
    EXPECT_EQ(QString::fromLatin1(journal()), QStringLiteral("open ptt1 31 1 27 1 ptt0 "));
}

TEST(FskKeying, WithoutTheLibraryRttyGoesOutAsSound)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("silence.wav"));
    ASSERT_TRUE(WavFile::Write(wav, std::vector<float>(11025, 0.0f), 11025));
    MmvariModem engine(Silence(wav));
    QSignalSpy errors(&engine, &MmvariEngine::OnError);
    // Nothing of this name was written to the fresh directory, so loading must fail.
    engine.SetExtFskLibrary(dir.filePath(QStringLiteral("Missing")));
    engine.SetstrPTTPort(QStringLiteral("EXTFSK"));
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("RTTY goes out as sound")));
}

} // namespace
