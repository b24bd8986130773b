#include "contest/ContestTourList.h"

#include "contest/ContestTour.h"

#include <QRegularExpression>

namespace {

const QDateTime& Epoch() {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

} // namespace

QList<TTour> ContestTourList::ReadTours(const QString& memo, int* badLines) {
    QList<TTour> tours;
    int bad = 0;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : memo.split(lineEnd, Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(','));
        bool startOk = false;
        bool endOk = false;
        TTour tour;
        if (words.size() >= 2) {
            tour.Start = words[0].trimmed().toDouble(&startOk);
            tour.End = words[1].trimmed().toDouble(&endOk);
        }
        if (!startOk || !endOk) {
            ++bad;
            continue;
        }
        tour.StartText = ListText(tour.Start);
        tour.EndText = ListText(tour.End);
        tours.append(tour);
    }
    if (badLines)
        *badLines = bad;
    return tours;
}

QString ContestTourList::WriteTours(const QList<TTour>& tours) {
    QString memo;
    for (const TTour& tour : tours)
        memo += TourLine(tour.Start, tour.End);
    return memo;
}

QString ContestTourList::TourLine(double start, double end) {
    return FormatDayNumber(start) + QLatin1Char(',') + FormatDayNumber(end) + QLatin1Char('\r');
}

QString ContestTourList::FormatDayNumber(double days) {
    return QString::number(days, 'g', 15);
}

double ContestTourList::DayNumber(const QDateTime& moment) {
    const QDateTime wall(moment.date(), moment.time(), Qt::UTC);
    return double(Epoch().msecsTo(wall)) / 86400000.0;
}

QString ContestTourList::ListText(double days) {
    return ContestTour::FromDayNumber(days).toString(QStringLiteral("dd MM yyyy 'at' hh:mm"));
}
