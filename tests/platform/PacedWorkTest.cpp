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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work_.Pending(); }, 5000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work_.Pending(); }, 5000));
    EXPECT_EQ(done_, (QList<qsizetype>{0, 1, 2, 3}));
}
