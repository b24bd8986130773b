#include "contest/ContestTour.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

QDateTime WholeSeconds(const QDateTime& moment) {
    const QDateTime utc = moment.toUTC();
    const QTime time = utc.time();
    return QDateTime(utc.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

bool ReadNumber(const QString& word, double& value) {
    bool ok = false;
    value = word.trimmed().toDouble(&ok);
    return ok;
}

ContestTour FromTourList(const QString& tourLines, const QDateTime& now) {
    const QDateTime moment = WholeSeconds(now);
    const QStringList lines = tourLines.split(QRegularExpression("\r\n|\r|\n"));
    for (const QString& line : lines) {
        const QStringList words = line.split(',');
        double start = 0;
        double end = 0;
        if (words.size() < 2 || !ReadNumber(words[0], start) || !ReadNumber(words[1], end))
            continue;
        if (start <= 0 || end <= 0)
            continue;
        ContestTour tour{ContestTour::FromDayNumber(start), ContestTour::FromDayNumber(end)};
        if (tour.Start <= moment && moment <= tour.End)
            return tour;
    }
    return {};
}

} // namespace

ContestTour ContestTour::UpdateContestTour(const ContestTimeRules& rules, const QDateTime& now) {
    if (!rules.Open || !(rules.TimeR || rules.TimeR1 || rules.TimeR2))
        return {};
    const QDateTime utc = now.toUTC();
    ContestTour tour;
    if (rules.TimeR && rules.Time1 > utc.time().minute()) {
        tour.Start = QDateTime(utc.date(), QTime(utc.time().hour(), 0), Qt::UTC);
        tour.End = tour.Start.addSecs(rules.Time1 * 60LL);
    }
    if (rules.TimeR1) {
        tour.End = WholeSeconds(utc);
        tour.Start = tour.End.addSecs(-rules.Time1 * 60LL);
    }
    if (rules.TimeR2)
        tour = FromTourList(rules.TimeR2Tour, utc);
    return tour;
}

QString ContestTour::CountdownLabel(const ContestTimeRules& rules, const QDateTime& now) const {
    if (IsNone())
        return {};
    if (!rules.TimeR2 && (rules.TimeR1 || !rules.TimeR))
        return {};
    // Whole minutes, so a tour of several hours does not show only the minutes
    // past the full hour.
    const qint64 left = std::max<qint64>(0, now.msecsTo(End) / 1000);
    return QStringLiteral("%1:%2 - New tour")
        .arg(left / 60, 2, 10, QChar('0'))
        .arg(left % 60, 2, 10, QChar('0'));
}

QDateTime ContestTour::FromDayNumber(double days) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch.addMSecs(static_cast<qint64>(std::nearbyint(days * 86400000.0)));
}
