#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One tour of a contest's tour list ("TIME_R2TOUR"): start and end as day
// numbers (days since 30 December 1899, the fraction being the time of day).
struct TTour {
    double Start = 0;
    double End = 0;
    QString StartText;
    QString EndText;
};

// The tour memo: one "start,end" line per tour, numbers with "." and up to 15
// significant digits, each line ended by a CR; a CR, an LF or both end a line
// when it is read.
namespace ContestTourList {

// The tours of the memo; badLines counts the lines that do not hold two numbers.
QList<TTour> ReadTours(const QString& memo, int* badLines = nullptr);
// The memo of the tours, in their order.
QString WriteTours(const QList<TTour>& tours);
// One tour line with its CR.
QString TourLine(double start, double end);
QString FormatDayNumber(double days);
double DayNumber(const QDateTime& moment);
// "dd MM yyyy at hh:mm" as the list shows a tour's ends.
QString ListText(double days);

} // namespace ContestTourList
