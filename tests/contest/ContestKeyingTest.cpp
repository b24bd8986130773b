#include "contest/ContestKeying.h"
#include "GtestQtWait.h"
#include "station/keyer/TCWtype.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// A keyer that reports each character sent as soon as it is handed over.
class InstantKeyer : public ContestKeyer {
public:
    void StartSending() override { ++starts; }
    void SendText(const QString& text) override { handed += text; }
    void StopSending() override { ++stops; }
    bool IsSending() const override { return false; }
    int SentCount() const override { return int(handed.size()); }

    QString handed;
    int starts = 0;
    int stops = 0;
};

TEST(ContestKeying, CharactersGoOneAtATimeAndTheEndIsMarked) {
    InstantKeyer keyer;
    ContestKeying keying(keyer);
    QSignalSpy progress(&keying, &ContestKeying::Progress);
    QSignalSpy finished(&keying, &ContestKeying::Finished);
    keying.SendContestText(QStringLiteral("TUR"));
    EXPECT_EQ(keyer.handed, QStringLiteral("TU")); // one ahead; the third waits for the first's report
    EXPECT_TRUE(keying.KeyerBusy());
    ASSERT_TRUE(finished.wait(kEventWaitMs));
    EXPECT_EQ(keyer.handed, QStringLiteral("TUR"));
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("TUR}"));
    EXPECT_EQ(progress.last().first().toInt(), 3);
    EXPECT_EQ(keyer.stops, 1);
    EXPECT_FALSE(keying.KeyerBusy());
}

TEST(ContestKeying, EscStopsBetweenCharacters) {
    InstantKeyer keyer;
    ContestKeying keying(keyer);
    QSignalSpy finished(&keying, &ContestKeying::Finished);
    QObject::connect(&keying, &ContestKeying::Progress, &keying, [&](int) { keying.StopSending(); });
    keying.SendContestText(QStringLiteral("CQ TEST"));
    ASSERT_TRUE(finished.wait(kEventWaitMs));
    // Stopped at the first report: nothing is handed after it.
    EXPECT_EQ(keyer.handed, QStringLiteral("CQ"));
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("CQ TEST}"));
    EXPECT_EQ(keyer.stops, 1);
}

// With the program's keyer at 60 characters a minute, each character's
// last element ends with the next character already in the keyer's queue:
// no letter gap waits for the window to look again.
TEST(ContestKeying, TheKeyerHoldsTheNextCharacterWhileItKeysOne) {
    TCWtype cw;
    cw.SetSpeed(60);
    cw.SetSound(false);
    std::mutex lock;
    std::vector<QString> queuedAtKeyUp;
    cw.KeyLine = [&](bool down) {
        if (!down) {
            const QString queued = cw.BufferedText();
            const std::lock_guard guard(lock);
            queuedAtKeyUp.push_back(queued);
        }
    };
    OwnContestKeyer keyer(cw);
    ContestKeying keying(keyer);
    QSignalSpy finished(&keying, &ContestKeying::Finished);
    // One element each: every key-up ends a character.
    keying.SendContestText(QStringLiteral("TETE"));
    ASSERT_TRUE(finished.wait(20000));
    const std::lock_guard guard(lock);
    ASSERT_EQ(queuedAtKeyUp.size(), 4u);
    for (std::size_t i = 0; i + 1 < queuedAtKeyUp.size(); ++i)
        EXPECT_GE(queuedAtKeyUp[i].size(), 2) << "character " << i << " queued: " << queuedAtKeyUp[i].toStdString();
}

} // namespace
