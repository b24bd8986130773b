/*
 * Runs routines under the progress window and checks what the operator sees before, during and
 * after them. A routine is registered under a job number or passed in as a task; the call that
 * runs it returns once the window has closed, so the state during the run is copied to locals
 * inside the routine. Stopping is cooperative: Esc sets AbortRequested in the shared data module,
 * and the routine has to poll it between calls of Progress, which also process the window's
 * events. An exception from a routine ends up in the error display, which the fixture collects in
 * a list.
 */
#include "app/TfmProgress.h"
#include "TestEnvironment.h"
#include "core/ProgressJob.h"
#include "data/TAdm.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QPromise>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The data module exists before the progress window, as at start-up.
struct InstalledAdm {
    // The member adm is fully built before the constructor's body runs, so its address can be
    // handed out here.
    InstalledAdm() { SetAdm(&adm); }
    TAdm adm{QStringList{QStringLiteral("vornik")}};
};

class ProgressWindow : public ::testing::Test {
protected:
    // Messages go to a list, so a failing routine can be checked without a message box waiting for
    // a click.
    ProgressWindow() {
        window_.SetErrorDisplay([this](const QString& message) { errors_ << message; });
    }

    // The order matters: the window installs itself in the data module when it is built, so the
    // module must come first. Destruction runs the other way round, and the window goes while the
    // module still exists.
    TestEnvironment env_;
    InstalledAdm adm_;
    TfmProgress window_;
    QStringList errors_;
};

// A stoppable job as the long runs do it: clear the flag, step, poll it.
bool RunUntilAborted(TfmProgress& window) {
    // A flag left over from an earlier run would stop this one at its first step.
    Adm()->AbortRequested = false;
    const QDeadlineTimer giveUp(kEventWaitMs);
    // The step runs from 1 to 1000 and wraps without touching 0: after 999 comes 1000, and 1000 %
    // 1000 + 1 is 1. The deadline ends the loop with false if Esc never arrives.
    for (int step = 1; !giveUp.hasExpired(); step = step % 1000 + 1) {
        window.Progress(1000, step);
        if (Adm()->AbortRequested) {
            // The routine that sees the flag also clears it, so the next job does not start out
            // aborted.
            Adm()->AbortRequested = false;
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(ProgressWindow, InstallsItselfAsTheProgressSink) {
    EXPECT_EQ(&Adm()->Progress(), &window_);
}

TEST_F(ProgressWindow, EscInAnyWindowStopsAStoppableJob) {
    QWidget other;
    other.show();
    for (QWidget* target : {static_cast<QWidget*>(&window_), &other}) {
        bool aborted = false;
        bool visibleAfterEsc = false;
        // Registering the same number again in the second pass must replace the first routine,
        // which refers to locals that are gone by then.
        window_.Jobs().Register(ProgressJob::UpdateLogTerritory, [&] {
            // The timer is started inside the routine and can fire only while Progress processes
            // events, so the key arrives in the middle of the job.
            QTimer::singleShot(50, target, [target] { QTest::keyClick(target, Qt::Key_Escape); });
            aborted = RunUntilAborted(window_);
            // Read before the routine returns, because the window closes right after that.
            visibleAfterEsc = window_.isVisible();
        });
        window_.RunJob(ProgressJob::UpdateLogTerritory);
        EXPECT_TRUE(aborted) << target->metaObject()->className();
        EXPECT_TRUE(visibleAfterEsc) << "Esc must not close the window";
        EXPECT_FALSE(Adm()->AbortRequested);
        EXPECT_FALSE(window_.isVisible());
    }
}

// Covers a routine that has no steps to report and just waits for work done elsewhere.
TEST_F(ProgressWindow, AJobWaitingForOtherWorkKeepsTheWindowTakingEvents) {
    QPromise<void> work;
    work.start();
    bool escReachedTheJob = false;
    window_.Jobs().Register(21, [&] {
        Adm()->AbortRequested = false;
        // The work ends only once the window has taken a timer event and a key.
        QTimer::singleShot(50, &window_, [&] {
            QTest::keyClick(&window_, Qt::Key_Escape);
            work.finish();
        });
        // If this wait blocked the event loop, the timer could not fire, the work would never
        // finish and the test would hang here.
        window_.WaitFor(QFuture<void>(work.future()));
        // The key does not cut the wait short; the flag is kept for the routine to read
        // afterwards.
        escReachedTheJob = Adm()->AbortRequested;
        Adm()->AbortRequested = false;
    });
    window_.RunJob(21);
    EXPECT_TRUE(escReachedTheJob);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(ProgressWindow, ShowsTheCaptionWhileTheRoutineRuns) {
    QString caption;
    bool visible = false;
    window_.Jobs().Register(ProgressJob::LoadCountryTable, [&] {
        caption = window_.windowTitle();
        visible = window_.isVisible();
    });
    window_.RunJob(ProgressJob::LoadCountryTable);
    EXPECT_EQ(caption, QStringLiteral("Waiting, Add Country List"));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(errors_.isEmpty());
}

// Notes the window's caption each time the window is shown.
class ShownCaptions : public QObject {
public:
    explicit ShownCaptions(QWidget& window) : window_(window) { window.installEventFilter(this); }
    // The filter sees the show event before the window does, so a caption set after showing would
    // be missed. Returning false lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show)
            captions << window_.windowTitle();
        return false;
    }
    QStringList captions;

private:
    QWidget& window_;
};

TEST_F(ProgressWindow, TheCaptionIsThereWhenTheWindowAppears) {
    // A routine that reports nothing gives the window no chance to show a later caption.
    window_.Jobs().Register(ProgressJob::LoadCountryTable, [] {});
    ShownCaptions shown(window_);
    window_.RunJob(ProgressJob::LoadCountryTable);
    // The second caption also proves that the window was hidden in between, since a window already
    // visible gets no new show event.
    window_.RunTask(QStringLiteral("Save in ADIF"), [] {});
    EXPECT_EQ(shown.captions, QStringList({"Waiting, Add Country List", "Save in ADIF"}));
}

// The exception must not leave RunJob; its text reaches the error display unchanged.
TEST_F(ProgressWindow, AFailingJobClosesTheWindowAndReportsTheError) {
    window_.Jobs().Register(ProgressJob::OpenDatabases,
                            [] { throw std::runtime_error("DB/DB.mdb is not a database"); });
    window_.RunJob(ProgressJob::OpenDatabases);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(errors_, QStringList{QStringLiteral("DB/DB.mdb is not a database")});

    // The window is usable again afterwards.
    bool ran = false;
    window_.Jobs().Register(ProgressJob::OpenDatabases, [&ran] { ran = true; });
    window_.RunJob(ProgressJob::OpenDatabases);
    EXPECT_TRUE(ran);
    // Still the one message from the first run: the good run has added none.
    EXPECT_EQ(errors_.size(), 1);
}

// Progress(0, 0) announces the end but does not close the window at once: it still returns true,
// and the window stays until the routine has returned.
TEST_F(ProgressWindow, ZeroOfZeroEndsTheWindowWhenTheRoutineReturns) {
    bool visibleAfterClose = false;
    bool reportedVisible = false;
    window_.Jobs().Register(ProgressJob::LoadFriends, [&] {
        window_.Progress(10, 1);
        reportedVisible = window_.Progress(0, 0);
        visibleAfterClose = window_.isVisible();
    });
    window_.RunJob(ProgressJob::LoadFriends);
    EXPECT_TRUE(reportedVisible);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_FALSE(window_.isVisible());
}

// Closing the window at step 5 is no abort: the routine goes on through all 20 steps, and RunJob
// still returns with the window hidden.
TEST_F(ProgressWindow, UserCloseLetsTheRoutineFinish) {
    int stepsDone = 0;
    window_.Jobs().Register(ProgressJob::NormaliseLog, [&] {
        for (int step = 1; step <= 20; ++step) {
            window_.Progress(20, step);
            if (step == 5)
                window_.close();
            ++stepsDone;
        }
    });
    window_.RunJob(ProgressJob::NormaliseLog);
    EXPECT_EQ(stepsDone, 20);
    EXPECT_FALSE(window_.isVisible());
}

// A known job number without a routine returns by itself, unlike the unknown number in the next
// test, which waits for the operator.
TEST_F(ProgressWindow, AJobWithoutARoutineClosesAtOnce) {
    window_.RunJob(ProgressJob::UpdateCallbookFromLog);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(ProgressWindow, UnknownJobLeavesAnIdleWindowUntilTheUserClosesIt) {
    bool visible = false;
    // The start values are not empty, so the isEmpty() checks pass only if the timer has really
    // read the window.
    QString caption = QStringLiteral("not read");
    QString elapsed = QStringLiteral("not read");
    // Set up before RunJob, which does not return until the window is closed. Without this timer
    // nothing would close it.
    QTimer::singleShot(300, &window_, [&] {
        visible = window_.isVisible();
        caption = window_.windowTitle();
        elapsed = window_.ElapsedText();
        QTest::keyClick(&window_, Qt::Key_Escape); // Esc alone does not close it
        window_.close();
    });
    window_.RunJob(3); // no job has this number
    EXPECT_TRUE(visible);
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_TRUE(elapsed.isEmpty());
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(ProgressWindow, TimeLabelsFollowTheClock) {
    std::chrono::milliseconds now{0};
    // The window takes its time from this function, so the test moves the clock by hand and need
    // not wait 30 seconds.
    TfmProgress window(nullptr, [&now] { return now; });
    QString elapsed;
    QString remaining;
    window.Jobs().Register(ProgressJob::LoadProvinceTable, [&] {
        window.Progress(100, 1);
        now += std::chrono::seconds(30);
        // Half of the 100 steps took 30 seconds, so the other half is expected to take 30 more.
        window.Progress(100, 50);
        QDeadlineTimer wait(kEventWaitMs);
        // The labels need not change on every call, so the same step is reported until the text
        // appears. The test's clock stands still meanwhile, which keeps the result at 00:30; the
        // deadline runs on real time and ends the loop.
        while (window.ElapsedText().isEmpty() && !wait.hasExpired())
            window.Progress(100, 50);
        elapsed = window.ElapsedText();
        remaining = window.RemainingText();
    });
    window.RunJob(ProgressJob::LoadProvinceTable);
    EXPECT_EQ(elapsed, QStringLiteral("00:30"));
    EXPECT_EQ(remaining, QStringLiteral("00:30"));
}

TEST_F(ProgressWindow, RunsATaskWithoutAJobNumberUnderItsCaption) {
    QString caption;
    bool visible = false;
    const int result = window_.RunTask(QStringLiteral("Save in ADIF"), [&] {
        caption = window_.windowTitle();
        visible = window_.isVisible();
        window_.Progress(10, 5);
    });
    EXPECT_EQ(caption, QStringLiteral("Save in ADIF"));
    EXPECT_TRUE(visible);
    // Rejected is the normal result here, so it must not be read as a failed task.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(window_.isVisible());
    // A numbered job afterwards runs its own routine again.
    bool ran = false;
    // The task must not stay behind as the thing to run: the numbered job has to reach its own
    // routine.
    window_.Jobs().Register(ProgressJob::LoadFriends, [&] { ran = true; });
    window_.RunJob(ProgressJob::LoadFriends);
    EXPECT_TRUE(ran);
}
