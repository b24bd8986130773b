#pragma once

#include "contest/ContestTimeRules.h"

#include <QDateTime>
#include <QString>

// The contest tour in force at a moment and the countdown the digital-mode
// window shows for it.
class ContestTour {
public:
    // Invalid date-times stand for the 0 of "no tour".
    QDateTime Start;
    QDateTime End;

    bool IsNone() const { return !Start.isValid() || !End.isValid(); }

    // The tour of the contest rules at the UTC moment now; "TIME_R2" wins over
    // "TIME_R1", which wins over "TIME_R".
    static ContestTour UpdateContestTour(const ContestTimeRules& rules, const QDateTime& now);

    // Text of the tour countdown label: the time left until End as minutes and
    // seconds followed by " - New tour", or empty when no countdown is shown.
    QString CountdownLabel(const ContestTimeRules& rules, const QDateTime& now) const;

    // A day number (days since 30 December 1899, the fraction being the time
    // of day) as a UTC date-time, to the nearest millisecond.
    static QDateTime FromDayNumber(double days);
};
