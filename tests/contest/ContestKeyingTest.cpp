#include "contest/ContestKeying.h"
#include "GtestQtWait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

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
    keying.SendContestText(QStringLiteral("TU"));
    EXPECT_EQ(keyer.handed, QStringLiteral("T")); // the next waits for the report
    EXPECT_TRUE(keying.KeyerBusy());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(keyer.handed, QStringLiteral("TU"));
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("TU}"));
    EXPECT_EQ(progress.last().first().toInt(), 2);
    EXPECT_EQ(keyer.stops, 1);
    EXPECT_FALSE(keying.KeyerBusy());
}

TEST(ContestKeying, EscStopsBetweenCharacters) {
    InstantKeyer keyer;
    ContestKeying keying(keyer);
    QSignalSpy finished(&keying, &ContestKeying::Finished);
    QObject::connect(&keying, &ContestKeying::Progress, &keying, [&](int) { keying.StopSending(); });
    keying.SendContestText(QStringLiteral("CQ TEST"));
    ASSERT_TRUE(finished.wait(5000));
    // The character handed with the first report is the last one.
    EXPECT_EQ(keyer.handed, QStringLiteral("CQ"));
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("CQ TEST}"));
    EXPECT_EQ(keyer.stops, 1);
}

} // namespace
