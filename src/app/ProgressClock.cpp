/*
 * Turns the time since the start and a job's step count into two display texts, estimating the
 * rest from the average pace so far.
 */
#include "app/ProgressClock.h"

#include <algorithm>

using std::chrono::milliseconds;

ProgressClock::ProgressClock(Now now) : now_(std::move(now)) {
    if (!now_)
        now_ = [] {
            return std::chrono::duration_cast<milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    start_ = now_();
}

void ProgressClock::Start() {
    start_ = now_();
}

std::optional<ProgressClock::Display> ProgressClock::Show(int max, int position) const {
    if (position <= 0)
        return std::nullopt;
    const milliseconds elapsed = std::max(now_() - start_, milliseconds(0));
    const qint64 stepsLeft = std::max<qint64>(qint64(max) - position, 0);
    // Average time per finished step times the steps left: 30 s for 20 of 80 steps gives 60 *
    // 30000 / 20 = 90000 ms, shown as "01:30". Multiplying before dividing keeps the fraction of a
    // step's time.
    const milliseconds remaining(stepsLeft * elapsed.count() / position);
    return Display{FormatDuration(elapsed), FormatDuration(remaining)};
}

QString ProgressClock::FormatDuration(milliseconds duration) {
    const qint64 seconds = std::max<qint64>(duration.count() / 1000, 0);
    const qint64 hours = seconds / 3600;
    const QChar zero('0');
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60, 2, 10, zero).arg(seconds % 60, 2, 10, zero);
    if (hours == 0)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds);
}
