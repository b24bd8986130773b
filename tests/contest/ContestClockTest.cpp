#include "contest/ContestClock.h"
#include "contest/BandModeLock.h"
#include "contest/ContestTourList.h"

#include <gtest/gtest.h>

namespace {

QDateTime ClockAt(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2009, 3, 25), QTime(hour, minute, second), Qt::UTC);
}

TEST(ContestClock, LocalTimeMovedByTheOffset) {
    const QDateTime local(QDate(2009, 3, 25), QTime(14, 30), Qt::LocalTime);
    EXPECT_EQ(ContestClock::ContestTime(local, QTime(2, 0), false), ClockAt(12, 30));
    EXPECT_EQ(ContestClock::ContestTime(local, QTime(2, 0), true), ClockAt(16, 30));
    EXPECT_EQ(ContestClock::ContestTime(QDateTime(QDate(2009, 3, 25), QTime(1, 0), Qt::LocalTime),
                                        QTime(2, 0), false),
              QDateTime(QDate(2009, 3, 24), QTime(23, 0), Qt::UTC));
}

TEST(ContestClock, TheSystemOffsetGivesUtc) {
    // Local clocks ahead of, behind and at UTC: the default difference brings each to UTC.
    const QDateTime utc(QDate(2024, 7, 1), QTime(15, 52), Qt::UTC);
    for (const int ahead : {0, 2 * 3600, -5 * 3600, 5 * 3600 + 1800, 14 * 3600}) {
        const QDateTime local = utc.toOffsetFromUtc(ahead);
        const ContestClock::Offset offset = ContestClock::SystemOffset(local);
        const QDateTime wall(local.date(), local.time(), Qt::LocalTime);
        EXPECT_EQ(ContestClock::ContestTime(wall, offset.Difference, offset.Plus), utc) << ahead;
    }
}

struct ClockCase {
    const char* name;
    bool timeR, timeR1, timeR2;
    int time1;
    QDateTime t;
    QDateTime start, end; // invalid: no tour
    const char* label;
};

TEST(ContestClock, ToursAndTheirCountdown) {
    // One listed tour: 25 March 2009 12:00 for 1 hour 30 minutes.
    const QString tours = ContestTourList::TourLine(ContestTourList::DayNumber(ClockAt(12, 0)),
                                                    ContestTourList::DayNumber(ClockAt(13, 30)));
    const ClockCase cases[] = {
        {"hourly tour at minute 10", true, false, false, 30, ClockAt(14, 10), ClockAt(14, 0), ClockAt(14, 30),
         "20:00 -New tour "},
        {"hourly tour at minute 40", true, false, false, 30, ClockAt(14, 40), {}, {}, "-----"},
        {"sliding interval", false, true, false, 30, ClockAt(14, 40, 5), ClockAt(14, 10, 5),
         ClockAt(14, 40, 5), "kept"},
        {"listed tour", false, false, true, 0, ClockAt(12, 15), ClockAt(12, 0), ClockAt(13, 30),
         "1:15:00 - tour: (12:00-13:30)"},
        {"no listed tour covers the time", false, false, true, 0, ClockAt(14, 0), {}, {}, "-----"},
        {"no rule", false, false, false, 30, ClockAt(14, 10), {}, {}, "-----"},
        {"a later rule wins", true, true, false, 30, ClockAt(14, 10), ClockAt(13, 40), ClockAt(14, 10),
         "kept"},
    };
    for (const ClockCase& c : cases) {
        ContestTimeRules rules;
        rules.TimeR = c.timeR;
        rules.TimeR1 = c.timeR1;
        rules.TimeR2 = c.timeR2;
        rules.Time1 = c.time1;
        rules.TimeR2Tour = tours;
        const ContestTour tour = ContestClock::Tour(rules, c.t);
        EXPECT_EQ(tour.Start, c.start) << c.name;
        EXPECT_EQ(tour.End, c.end) << c.name;
        EXPECT_EQ(ContestClock::TourLabel(rules, tour, c.t, QStringLiteral("kept")),
                  QString::fromLatin1(c.label))
            << c.name;
    }
}

TEST(ContestTourList, LinesAreTwoDayNumbersWithCrEndings) {
    const double start = ContestTourList::DayNumber(ClockAt(12, 0));
    const double end = ContestTourList::DayNumber(ClockAt(13, 30));
    EXPECT_DOUBLE_EQ(end - start, 0.0625);
    const QString line = ContestTourList::TourLine(start, end);
    EXPECT_EQ(line, QStringLiteral("39897.5,39897.5625\r"));
    EXPECT_EQ(ContestTourList::FormatDayNumber(40000.5416666667), QStringLiteral("40000.5416666667"));

    int bad = 0;
    const QList<TTour> tours =
        ContestTourList::ReadTours(line + QStringLiteral("x,1\n40000.5;40001\r\n40265.5,40265.6\n"), &bad);
    EXPECT_EQ(bad, 2);
    ASSERT_EQ(tours.size(), 2);
    EXPECT_EQ(tours[0].StartText, QStringLiteral("25 03 2009 at 12:00"));
    EXPECT_EQ(tours[0].EndText, QStringLiteral("25 03 2009 at 13:30"));
    // Rewritten, the bad lines are gone.
    EXPECT_EQ(ContestTourList::WriteTours(tours), line + QStringLiteral("40265.5,40265.6\r"));
}

TEST(BandModeLock, TheFirstContactOnANewBandLocksForTime1) {
    const BandModeLockRules bandRule{true, false, 10};
    BandModeLock lock;
    EXPECT_TRUE(lock.Watch(QStringLiteral("14"), QStringLiteral("CW"))); // the first tick counts as a change
    lock.BeforeSave(bandRule, QStringLiteral("14"), QStringLiteral("CW"));
    ASSERT_TRUE(lock.AfterSave(bandRule));
    EXPECT_TRUE(lock.BandLocked());
    EXPECT_FALSE(lock.ModeLocked());
    EXPECT_EQ(lock.RemainingText(), QStringLiteral("00:10:00"));
    lock.CountDown(1000);
    EXPECT_EQ(lock.RemainingText(), QStringLiteral("00:09:59"));
    // A further contact on the same band does not restart it.
    lock.BeforeSave(bandRule, QStringLiteral("14"), QStringLiteral("CW"));
    EXPECT_FALSE(lock.AfterSave(bandRule));
    EXPECT_EQ(lock.RemainingMs(), 599000);
    lock.End();
    EXPECT_FALSE(lock.Locked());

    // A change of mode alone, seen by the clock, starts the band lock at the next save.
    EXPECT_TRUE(lock.Watch(QStringLiteral("14"), QStringLiteral("SSB")));
    lock.BeforeSave(bandRule, QStringLiteral("14"), QStringLiteral("SSB"));
    EXPECT_TRUE(lock.AfterSave(bandRule));
    EXPECT_TRUE(lock.BandLocked());

    BandModeLock none;
    none.Watch(QStringLiteral("14"), QStringLiteral("CW"));
    EXPECT_FALSE(none.AfterSave({true, true, 0}));
    EXPECT_FALSE(none.AfterSave({false, false, 10}));
}

} // namespace
