#include "digimode/cw/CwSpeedControls.h"
#include "digimode/cw/DigitalCwKeying.h"
#include "digimode/cw/DocumentCwTxText.h"
#include "station/keyer/TCWtype.h"
#include "widgets/FormStorage.h"

#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

constexpr int kCwWaitMs = 10000;

// Keyer time that passes at once: every element ends as soon as it starts.
class InstantClock : public KeyerClock {
public:
    TimePoint Now() override { return now_; }
    bool WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, TimePoint deadline,
                   const std::function<bool()>& stop) override {
        if (stop())
            return false;
        now_ = std::max(now_, deadline);
        return true;
    }

private:
    TimePoint now_{};
};

struct CwFixture {
    TCWtype keyer{std::make_shared<InstantClock>()};
    QTextDocument document;
    DocumentCwTxText tx{document};
    DigitalCwKeying keying{keyer, tx};
    QString handed; // the characters handed to the keyer, in order
    QList<int> states;
    int ended = 0;
    QList<bool> ptt; // PTT asked of the station, in order
    QList<bool> key; // the key line as the window set it

    CwFixture() {
        QObject::connect(&keying, &DigitalCwKeying::CharSent, [this](QChar c) { handed += c; });
        QObject::connect(&keying, &DigitalCwKeying::TxState, [this](int s) { states << s; });
        QObject::connect(&keying, &DigitalCwKeying::Ended, [this] { ++ended; });
        QObject::connect(&keying, &DigitalCwKeying::PttRequested, [this](bool on) { ptt << on; });
        keying.KeyLine = [this](bool down) { key << down; };
    }
    // Nothing left keyed: the keyer idle, PTT asked off last, the key up.
    void ExpectReleased() const {
        EXPECT_FALSE(keying.IsTransmitting());
        EXPECT_FALSE(keyer.IsSending());
        ASSERT_FALSE(ptt.isEmpty());
        EXPECT_FALSE(ptt.last());
        ASSERT_FALSE(key.isEmpty());
        EXPECT_FALSE(key.last());
    }
    void Type(const QString& text) { document.setPlainText(text); }
};

} // namespace

// The text goes out one character at a time, each after the keyer reports the
// one before as sent; line breaks are skipped and "(RX&C)" ends sending.
TEST(DigitalCwKeying, SendsCharacterByCharacterUpToTheEndSign) {
    CwFixture f;
    f.Type(QStringLiteral("  CQ\nDE Q1ABC (RX&C) NOT SENT"));
    f.keying.StartCwSending();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ended == 1; }, kCwWaitMs));
    EXPECT_EQ(f.handed, QStringLiteral("CQDE Q1ABC "));
    EXPECT_EQ(f.states, (QList<int>{1, 0}));
    EXPECT_TRUE(f.document.isEmpty());
    EXPECT_FALSE(f.keyer.IsSending());
}

// Blanks only: state 1 and at once 0. The whole text is keyed, wherever the
// operator's caret stands, and sending ends at its end releasing PTT and the
// key: a transmitter kept keyed while the window waits for the caret to move
// on is the fault this guards.
TEST(DigitalCwKeying, EndsAtTheEndOfTheText) {
    CwFixture blanks;
    blanks.Type(QStringLiteral("   "));
    blanks.keying.StartCwSending();
    EXPECT_EQ(blanks.states, (QList<int>{1, 0}));
    EXPECT_TRUE(blanks.handed.isEmpty());

    for (const char* text : {"ABC\nDEF", "ABC DEF\n", "ABC DEF  "}) {
        SCOPED_TRACE(text);
        CwFixture f;
        f.Type(QString::fromLatin1(text));
        f.keying.StartCwSending();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.ended == 1; }, kCwWaitMs));
        EXPECT_EQ(f.handed.remove(QLatin1Char(' ')), QStringLiteral("ABCDEF"));
        EXPECT_EQ(f.states, (QList<int>{1, 0}));
        EXPECT_TRUE(f.document.isEmpty());
        f.ExpectReleased();
    }
}

// TX off, the TX toggle, Esc, a change of mode and the window's close all
// stop at once: the keyer stops in its character, PTT and the key drop. A
// second start while sending does not key the text again.
TEST(DigitalCwKeying, StopEndsAtOnceAndReleasesTheLines) {
    CwFixture f;
    f.Type(QStringLiteral("TEST TEST TEST"));
    f.keying.StartCwSending();
    f.keying.StartCwSending();
    f.keying.Stop();
    EXPECT_EQ(f.states, (QList<int>{1, 0}));
    EXPECT_EQ(f.handed, QStringLiteral("T"));
    EXPECT_TRUE(f.document.isEmpty());
    f.ExpectReleased();
    EXPECT_EQ(f.ended, 0) << "a stop is no end of the text: AutoCQ does not count down";
    // Stopping again changes nothing.
    f.keying.Stop();
    EXPECT_EQ(f.states, (QList<int>{1, 0}));

    // Tuning holds the key down with PTT; the stop releases both.
    CwFixture tune;
    tune.keying.Tune(true);
    EXPECT_TRUE(tune.keying.IsTransmitting());
    EXPECT_EQ(tune.key, QList<bool>{true});
    tune.keying.Stop();
    tune.ExpectReleased();
}

// The keying's end (the window's parts go at its close and at exit) ends
// what it keys.
TEST(DigitalCwKeying, ItsEndReleasesTheLines) {
    TCWtype keyer{std::make_shared<InstantClock>()};
    QTextDocument document;
    document.setPlainText(QStringLiteral("CQ CQ CQ"));
    DocumentCwTxText tx{document};
    QList<bool> ptt;
    QList<bool> key;
    {
        DigitalCwKeying keying{keyer, tx};
        QObject::connect(&keying, &DigitalCwKeying::PttRequested, [&](bool on) { ptt << on; });
        keying.KeyLine = [&](bool down) { key << down; };
        keying.StartCwSending();
        ASSERT_TRUE(keying.IsTransmitting());
    }
    EXPECT_FALSE(keyer.IsSending());
    ASSERT_FALSE(ptt.isEmpty());
    EXPECT_FALSE(ptt.last());
    ASSERT_FALSE(key.isEmpty());
    EXPECT_FALSE(key.last());
}

// In contest mode CW is refused, and sending that contest mode meets ends
// before its next character.
TEST(DigitalCwKeying, ContestModeRefusesAndEndsCw) {
    CwFixture f;
    bool contest = false;
    f.keying.ContestMode = [&] { return contest; };
    f.Type(QStringLiteral("ABCDEFGHIJ"));
    f.keying.StartCwSending();
    ASSERT_EQ(f.handed, QStringLiteral("A"));
    contest = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ended == 1; }, kCwWaitMs));
    EXPECT_EQ(f.handed, QStringLiteral("A"));
    f.ExpectReleased();
}

// With the outside keyboard program nothing is sent and the operator is told;
// in contest mode too.
TEST(DigitalCwKeying, Refusals) {
    CwFixture contest;
    QSignalSpy messages(&contest.keying, &DigitalCwKeying::Message);
    contest.keying.ContestMode = [] { return true; };
    contest.Type(QStringLiteral("CQ"));
    contest.keying.StartCwSending();
    contest.keying.UseCwType = [] { return true; };
    EXPECT_FALSE(contest.keying.CwKeyerReady());
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(0).first().toString(), QStringLiteral("CW not work in Contest mode"));
    EXPECT_EQ(messages.at(1).first().toString(), QStringLiteral("The program \"CwType\"  is not installed, "));
    EXPECT_TRUE(contest.handed.isEmpty());
    EXPECT_TRUE(contest.states.isEmpty());

    QSignalSpy codes(&contest.keying, &DigitalCwKeying::VazCw);
    contest.keying.Tune(true);
    contest.keying.Tune(false);
    ASSERT_EQ(codes.count(), 3);
    EXPECT_EQ((QList<int>{codes.at(0).first().toInt(), codes.at(1).first().toInt(), codes.at(2).first().toInt()}),
              (QList<int>{127, 126, 110}));
}

// The speed group: the status text, PgUp stepping the keyer by one.
TEST(DigitalCwKeying, SpeedControls) {
    TestEnvironment env;
    FormStorage storage;
    TCWtype keyer{std::make_shared<InstantClock>()};
    CwSpeedControls controls(storage, keyer);
    EXPECT_EQ(CwSpeedControls::SpeedText(60), QStringLiteral(" 60 LPM   12.0 WPM"));
    EXPECT_EQ(CwSpeedControls::SpeedText(45), QStringLiteral(" 45 LPM   09.0 WPM"));
    keyer.SetSpeed(60);
    controls.SpeedUP.trigger();
    EXPECT_EQ(keyer.GetSpeed(), 61);
    EXPECT_EQ(storage.ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CWSpeed"), 0).toInt(), 61);
}
