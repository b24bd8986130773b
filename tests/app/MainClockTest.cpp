/*
 * Feeds fixed UTC moments and chosen inputs into a clock and compares the texts, times and contest
 * tour that come back. Each tick is a plain call with the moment as an argument, so no timer runs
 * and a case gives the same reading on each run. The tables of cases reuse one clock object from
 * row to row, and their expected values depend only on the row's own inputs. The cluster line is
 * different: there the result depends on the ticks counted since the last key press, so the order
 * of calls matters.
 */
#include "app/MainClock.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The date is fixed because the tour list cases count on it: their day number 45353 is this very
// day.
QDateTime Utc(int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(2024, 3, 2), QTime(hour, minute, second, msec), Qt::UTC);
}

class MainClockTest : public ::testing::Test {
protected:
    TestEnvironment env_;
    MainClock clock_;
};

struct DxTimeCase {
    double timeDiff;
    QDateTime utc;
    // The expected text serves twice, for the reading's own text and for the formatted DX time.
    const char* remote; // nullptr: cannot be computed
};

TEST_F(MainClockTest, DxLocalTimeFollowsTheTerritoryOffset) {
    // An offset of 5.75 hours at 23:30 gives 05:15 on the next day. Offsets of 14 and -12 are
    // still computed, 24 and -30 are not.
    const DxTimeCase cases[] = {
        {MainClock::UnknownTimeDiff, Utc(10, 20, 30), "10:20:30"},
        {-5, Utc(2, 10, 30), "21:10:30"},
        {3, Utc(22, 0, 0), "01:00:00"},
        {5.5, Utc(10, 20, 0), "15:50:00"},
        {5.75, Utc(23, 30, 0), "05:15:00"},
        {-9.5, Utc(5, 0, 0), "19:30:00"},
        {-3.5, Utc(1, 10, 0), "21:40:00"},
        {14, Utc(12, 0, 59), "02:00:59"},
        {0, Utc(0, 0, 0), "00:00:00"},
        {-12, Utc(23, 59, 59), "11:59:59"},
        {24, Utc(1, 0, 0), nullptr},
        {-30, Utc(1, 0, 0), nullptr},
    };
    for (const DxTimeCase& c : cases) {
        MainClock::Inputs inputs;
        inputs.DxTimeDiff = c.timeDiff;
        const MainClock::Reading reading = clock_.Tick(c.utc, inputs);
        if (c.remote) {
            EXPECT_EQ(reading.RemoteText, QString(c.remote)) << c.timeDiff;
            // The date part stays at day zero even when the offset crosses midnight, so only the
            // time of day carries meaning.
            EXPECT_EQ(reading.DxLocalTime.date(), QDate(1899, 12, 30)) << c.timeDiff;
            EXPECT_EQ(reading.DxLocalTime.time().toString("HH:mm:ss"), QString(c.remote)) << c.timeDiff;
        } else {
            EXPECT_FALSE(reading.DxLocalTime.isValid()) << c.timeDiff;
            // Zeros are also the text of a real midnight, as in the case with offset 0, so only
            // the validity of the time tells the two apart.
            EXPECT_EQ(reading.RemoteText, "00:00:00") << c.timeDiff;
        }
    }
}

TEST_F(MainClockTest, ShowsClocksAndKeepsQsoTimeOnlyInRealTime) {
    const QDateTime now = Utc(14, 5, 7, 640);
    MainClock::Inputs inputs;
    inputs.WorkInRealTime = false;
    MainClock::Reading reading = clock_.Tick(now, inputs);
    EXPECT_EQ(reading.UtcText, "14:05:07");
    EXPECT_EQ(reading.LocalText, now.toLocalTime().toString("HH:mm:ss"));
    EXPECT_EQ(reading.Utc, now);
    EXPECT_FALSE(reading.QsoDateTime.has_value());
    EXPECT_FALSE(reading.Tour.has_value());
    EXPECT_FALSE(reading.TourLabel.has_value());

    inputs.WorkInRealTime = true;
    // The moment goes in as local time and must come out as UTC, cut to whole seconds:
    // 14:05:07.640 becomes 14:05:07.
    reading = clock_.Tick(now.toLocalTime(), inputs);
    ASSERT_TRUE(reading.QsoDateTime.has_value());
    EXPECT_EQ(*reading.QsoDateTime, Utc(14, 5, 7));
    EXPECT_EQ(reading.QsoDateTime->timeSpec(), Qt::UTC);
}

TEST_F(MainClockTest, AbandonedClusterLineIsReportedAfterTenTicks) {
    MainClock::Inputs inputs;
    clock_.SetClusterTyping(true);
    clock_.ClusterKeyPressed();
    // The loop stops one tick short of the hold. The tick after it reports the line and ends the
    // typing state, so the eleventh reports nothing.
    for (int tick = 1; tick < MainClock::ClusterTypingHoldTicks; ++tick)
        EXPECT_FALSE(clock_.Tick(Utc(10, 0, tick), inputs).ClusterLineAbandoned) << tick;
    EXPECT_TRUE(clock_.Tick(Utc(10, 0, 10), inputs).ClusterLineAbandoned);
    EXPECT_FALSE(clock_.ClusterTyping());
    EXPECT_FALSE(clock_.Tick(Utc(10, 0, 11), inputs).ClusterLineAbandoned);
}

struct TourCase {
    const char* name;
    ContestTimeRules rules;
    QDateTime now;
    QDateTime start; // invalid: no tour
    QDateTime end;
    const char* label;
};

ContestTimeRules Rules(bool r, bool r1, bool r2, int minutes, const char* tours = "") {
    return ContestTimeRules{true, r, r1, r2, minutes, QString(tours)};
}

TEST_F(MainClockTest, ContestTourRules) {
    // 2 March 2024 is day 45353 after 30 December 1899; 45353.5 is noon.
    const char* tours = "abc,45353.6\r\n45353.1,0\r\n45353.5,45353.75\r\n45353.25,45353.9";
    // Hourly at 14:10 with 30 minutes leaves 20:00, and 400 ms later 19:59, since part seconds are
    // cut. From the list, 45353.5 to 45353.75 is 12:00 to 18:00, so 13:00 leaves 300 minutes.
    const TourCase cases[] = {
        {"hourly tour running", Rules(true, false, false, 30), Utc(14, 10, 0), Utc(14, 0, 0), Utc(14, 30, 0),
         "20:00 - New tour"},
        {"hourly tour part second", Rules(true, false, false, 30), Utc(14, 10, 0, 400), Utc(14, 0, 0),
         Utc(14, 30, 0), "19:59 - New tour"},
        {"hourly tour over", Rules(true, false, false, 30), Utc(14, 31, 0), {}, {}, ""},
        {"rolling tour", Rules(false, true, false, 10), Utc(14, 10, 5, 500), Utc(14, 0, 5), Utc(14, 10, 5),
         ""},
        {"rolling wins over hourly", Rules(true, true, false, 30), Utc(14, 10, 5), Utc(13, 40, 5),
         Utc(14, 10, 5), ""},
        {"tour list empty", Rules(false, false, true, 0), Utc(13, 0, 0), {}, {}, ""},
        {"tour list first matching line", Rules(false, false, true, 0, tours), Utc(13, 0, 0), Utc(12, 0, 0),
         Utc(18, 0, 0), "300:00 - New tour"},
        {"tour list end second", Rules(false, false, true, 0, tours), Utc(18, 0, 0, 300), Utc(12, 0, 0),
         Utc(18, 0, 0), "00:00 - New tour"},
        {"tour list later line", Rules(false, false, true, 0, tours), Utc(19, 0, 0), Utc(6, 0, 0),
         Utc(21, 36, 0), "156:00 - New tour"},
        {"tour list wins over hourly", Rules(true, false, true, 30, tours), Utc(23, 10, 0), {}, {}, ""},
        {"no rule", Rules(false, false, false, 30), Utc(14, 10, 0), {}, {}, ""},
        {"table closed", ContestTimeRules{false, true, false, false, 30, {}}, Utc(14, 10, 0), {}, {}, ""},
    };
    for (const TourCase& c : cases) {
        MainClock::Inputs inputs;
        inputs.ContestCountdown = true;
        inputs.Contest = c.rules;
        const MainClock::Reading reading = clock_.Tick(c.now, inputs);
        // With the countdown on, a tour is filled in even when none runs, and its label is then
        // empty but set. The fallback text "unset" keeps those two states apart.
        ASSERT_TRUE(reading.Tour.has_value()) << c.name;
        EXPECT_EQ(reading.Tour->Start, c.start) << c.name;
        EXPECT_EQ(reading.Tour->End, c.end) << c.name;
        EXPECT_EQ(reading.Tour->IsNone(), !c.start.isValid()) << c.name;
        EXPECT_EQ(reading.TourLabel.value_or("unset"), QString(c.label)) << c.name;
    }
}

} // namespace
