/*
 * Checks the elapsed and remaining times ProgressClock derives from a position out of a maximum.
 * The clock reads time through a callable, so the tests move a local `now` and never wait.
 * Remaining time is elapsed * (max - position) / position: 60 s at step 1 of 1000000 leaves
 * 59999940 s, shown as 16666:39:00.
 */
#include "app/ProgressClock.h"

#include <gtest/gtest.h>

using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

struct ClockCase {
    int max;
    int position;
    milliseconds elapsed;
    const char* elapsedText;
    const char* remainingText;
};

class ProgressClockTimes : public ::testing::TestWithParam<ClockCase> {};

} // namespace

TEST_P(ProgressClockTimes, ShowsElapsedAndRemaining) {
    const ClockCase c = GetParam();
    // Starting away from zero shows that elapsed time counts from Start(), not from the time
    // source's own zero.
    milliseconds now{5000};
    ProgressClock clock([&now] { return now; });
    clock.Start();
    now += c.elapsed;

    const auto display = clock.Show(c.max, c.position);
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->elapsed, QString::fromLatin1(c.elapsedText));
    EXPECT_EQ(display->remaining, QString::fromLatin1(c.remainingText));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressClockTimes,
                         ::testing::Values(ClockCase{100, 50, seconds(30), "00:30", "00:30"},
                                           // 70 s left at 10 s per 3 steps: seconds are cut, not rounded.
                                           ClockCase{10, 3, seconds(10), "00:10", "00:23"},
                                           ClockCase{100, 100, seconds(59), "00:59", "00:00"},
                                           // An hour or more shows hours instead of wrapping round.
                                           ClockCase{100, 50, seconds(3700), "1:01:40", "1:01:40"},
                                           ClockCase{4, 1, seconds(1800), "30:00", "1:30:00"},
                                           ClockCase{1000000, 1, seconds(60), "01:00", "16666:39:00"}));

// At position 0 there is no time per step to project from, so Show returns an empty optional.
TEST(ProgressClock, ShowsNothingBeforeTheFirstStep) {
    milliseconds now{0};
    ProgressClock clock([&now] { return now; });
    now = seconds(10);
    EXPECT_FALSE(clock.Show(100, 0).has_value());
}

TEST(ProgressClock, StartRestartsTheMeasure) {
    milliseconds now{0};
    ProgressClock clock([&now] { return now; });
    now = seconds(100);
    // Without this restart the display would count from construction and read 01:45.
    clock.Start();
    now += seconds(5);
    EXPECT_EQ(clock.Show(10, 5)->elapsed, QStringLiteral("00:05"));
}
