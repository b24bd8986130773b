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
    int caret = 0;
    DocumentCwTxText tx{document, [this] { return caret; }};
    DigitalCwKeying keying{keyer, tx};
    QString handed; // the characters handed to the keyer, in order
    QList<int> states;
    int ended = 0;

    CwFixture() {
        QObject::connect(&keying, &DigitalCwKeying::CharSent, [this](QChar c) { handed += c; });
        QObject::connect(&keying, &DigitalCwKeying::TxState, [this](int s) { states << s; });
        QObject::connect(&keying, &DigitalCwKeying::Ended, [this] { ++ended; });
    }
    void Type(const QString& text, int caretAt = -1) {
        document.setPlainText(text);
        caret = caretAt < 0 ? int(text.size()) : caretAt;
    }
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

// Blanks only: state 1 and at once 0. Sending waits at the caret, also
// after a line break, and goes on when typing moves the caret.
TEST(DigitalCwKeying, BlanksEndAtOnceAndSendingWaitsAtTheCaret) {
    CwFixture blanks;
    blanks.Type(QStringLiteral("   "));
    blanks.keying.StartCwSending();
    EXPECT_EQ(blanks.states, (QList<int>{1, 0}));
    EXPECT_TRUE(blanks.handed.isEmpty());

    for (const int caret : {3, 4}) { // before and after the line break
        SCOPED_TRACE(caret);
        CwFixture f;
        f.Type(QStringLiteral("ABC\nDEF"), caret);
        f.keying.StartCwSending();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.handed.size() == 3 && f.keyer.GetSentText().size() == 4; },
                                    kCwWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(f.handed, QStringLiteral("ABC"));
        f.caret = 7;
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.handed.size() == 6; }, kCwWaitMs));
        EXPECT_EQ(f.handed, QStringLiteral("ABCDEF"));
        EXPECT_EQ(f.ended, 0) << "the window keeps transmitting for more text";
    }
}

// A stop request ends sending before the next character; in contest mode and
// with the outside keyboard program nothing is sent and the operator is told.
TEST(DigitalCwKeying, StopsAndRefusals) {
    CwFixture f;
    f.Type(QStringLiteral("TEST TEST TEST"));
    f.keying.StartCwSending();
    f.keying.RequestStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.ended == 1; }, kCwWaitMs));
    EXPECT_EQ(f.handed, QStringLiteral("T"));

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
