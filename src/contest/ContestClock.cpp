#include "contest/ContestClock.h"

#include <cstdlib>

QDateTime ContestClock::ContestTime(const QDateTime& local, const QTime& diffTime, bool plus) {
    const qint64 offset = (diffTime.hour() * 60LL + diffTime.minute()) * 60000LL;
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return wall.addMSecs(plus ? offset : -offset);
}

ContestClock::Offset ContestClock::SystemOffset(const QDateTime& local) {
    // Local time ahead of UTC is taken back (minus), behind it moved on (plus).
    const int seconds = local.offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    return {QTime(minutes / 60 % 24, minutes % 60), seconds < 0};
}

ContestTour ContestClock::Tour(const ContestTimeRules& rules, const QDateTime& t) {
    ContestTimeRules open = rules;
    open.Open = true;
    return ContestTour::UpdateContestTour(open, t);
}

QString ContestClock::TourLabel(const ContestTimeRules& rules, const ContestTour& tour, const QDateTime& t,
                                const QString& previous) {
    if (tour.IsNone())
        return QStringLiteral("-----");
    const QDateTime whole(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
    const qint64 left = std::max<qint64>(0, whole.secsTo(tour.End));
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (rules.TimeR2) {
        return QStringLiteral("%1:%2:%3 - tour: (%4-%5)")
            .arg((left / 3600) % 24)
            .arg(two((left / 60) % 60), two(left % 60), tour.Start.toString(QStringLiteral("HH:mm")),
                 tour.End.toString(QStringLiteral("HH:mm")));
    }
    if (rules.TimeR1)
        return previous;
    return QStringLiteral("%1:%2 -New tour ").arg(two((left / 60) % 60), two(left % 60));
}
