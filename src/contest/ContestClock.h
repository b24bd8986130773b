#pragma once

#include "contest/ContestTimeRules.h"
#include "contest/ContestTour.h"

#include <QDateTime>
#include <QString>
#include <QTime>

// The contest window's clock: local time moved by a manual offset, and the
// tour in force at that time. Its moments are wall-clock values held as UTC
// date-times, so they compare with the logged dates and times and with the
// tour lines as they are written.
class ContestClock {
public:
    // local plus the offset (hours and minutes of diffTime) when plus, else minus.
    static QDateTime ContestTime(const QDateTime& local, const QTime& diffTime, bool plus);

    // The offset that turns the system's local time at `local` into UTC: the
    // clock's default, so a first contest logs true UTC.
    struct Offset {
        QTime Difference;
        bool Plus = false;
    };
    static Offset SystemOffset(const QDateTime& local);

    // The tour of the rules at the clock's time t.
    static ContestTour Tour(const ContestTimeRules& rules, const QDateTime& t);

    // Text of the tour countdown: "nn:ss -New tour " for tours at every full
    // hour, "h:nn:ss - tour: (HH:nn-HH:nn)" for listed tours, previous for the
    // sliding interval, "-----" without a tour.
    static QString TourLabel(const ContestTimeRules& rules, const ContestTour& tour, const QDateTime& t,
                             const QString& previous);
};
