#include "platform/FrameGate.h"
#include "platform/PacedWork.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

// Each step takes 3 ms of a fake clock: a turn's budget holds three steps.
class PacedWorkTest : public ::testing::Test {
protected:
    PacedWorkTest() {
        work_.NowMs = [this] { return clockMs_; };
        work_.TurnDone = [this] { turns_ << done_.size(); };
    }

    bool Step() {
        if (done_.size() == waiting_)
            return false;
        clockMs_ += 3;
        done_ << done_.size();
        if (OnStep)
            OnStep();
        return true;
    }

    qint64 clockMs_ = 0;
    qsizetype waiting_ = 10;
    QList<qsizetype> done_;
    QList<qsizetype> turns_;
    std::function<void()> OnStep;
    PacedWork work_{[this] { return Step(); }};
};

TEST_F(PacedWorkTest, TheEventLoopRunsBetweenTurnsAndEveryStepIsTakenInOrder) {
    qsizetype doneWhenTheLoopRan = -1;
    QTimer::singleShot(0, [&] { doneWhenTheLoopRan = done_.size(); });
    work_.Run();
    EXPECT_EQ(done_.size(), 3);
    EXPECT_TRUE(work_.Pending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work_.Pending(); }, kEventWaitMs));
    EXPECT_EQ(doneWhenTheLoopRan, 3);
    EXPECT_EQ(done_, (QList<qsizetype>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Three steps a turn; the last turn finds nothing more and says so once.
    EXPECT_EQ(turns_, (QList<qsizetype>{3, 6, 9, 10}));
}

TEST_F(PacedWorkTest, AStepRunningTheEventLoopFinishesBeforeTheNextStarts) {
    waiting_ = 4;
    // As a message box does; a new arrival asks for the work meanwhile.
    OnStep = [this] {
        const qsizetype mine = done_.size();
        work_.Run();
        QCoreApplication::processEvents();
        EXPECT_EQ(done_.size(), mine);
    };
    work_.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work_.Pending(); }, kEventWaitMs));
    EXPECT_EQ(done_, (QList<qsizetype>{0, 1, 2, 3}));
}

// Changes at times of a fake clock; what was shown, and when, in the order shown.
TEST(FrameGateTest, ChangesWithinAFrameAreShownOnceAtItsEndAndNoneIsLost) {
    qint64 clockMs = 1000;
    QList<int> shownChanges;
    int changes = 0;
    FrameGate gate([&] { shownChanges << changes; });
    gate.NowMs = [&] { return clockMs; };

    struct Case {
        qint64 atMs;
        bool shownAtOnce;
    };
    // A quiet window shows at once; changes within the frame wait; a change a frame after the last
    // showing is shown at once again.
    for (const Case& change : {Case{1000, true}, Case{1010, false}, Case{1020, false}}) {
        clockMs = change.atMs;
        ++changes;
        EXPECT_EQ(gate.Admit(), change.shownAtOnce) << change.atMs;
    }
    EXPECT_TRUE(gate.Waiting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gate.Waiting(); }, kEventWaitMs));
    EXPECT_EQ(shownChanges, QList<int>{3}) << "the waiting changes are shown together, once";

    clockMs += FrameGate::FrameMs;
    EXPECT_TRUE(gate.Admit());
    clockMs += 5;
    EXPECT_FALSE(gate.Admit());
    ++changes;
    // The operator acts: what waits is shown now, and not again at the frame's end.
    gate.Flush();
    EXPECT_FALSE(gate.Waiting());
    EXPECT_EQ(shownChanges, (QList<int>{3, 4}));
    QTest::qWait(FrameGate::FrameMs + 20);
    EXPECT_EQ(shownChanges, (QList<int>{3, 4}));
    gate.Flush();
    EXPECT_EQ(shownChanges, (QList<int>{3, 4})) << "nothing waits: a flush shows nothing";
}
