/*
 * Turns one moment into a full reading, so the clock texts of a tick agree with each other.
 * DxLocalTime depends on its arguments alone, while Tick also counts down the typing hold kept
 * between calls. That hold counts ticks, not elapsed time.
 */
#include "app/MainClock.h"

#include <cmath>

namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;

QString ClockText(const QDateTime& moment) {
    return moment.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QDateTime MainClock::DxLocalTime(const QDateTime& utc, double timeDiff) {
    // Replaced before the range check, which would otherwise reject the marker as a day or more.
    const double offset = timeDiff == UnknownTimeDiff ? 0.0 : timeDiff;
    if (!std::isfinite(offset) || std::abs(offset) >= 24.0)
        return {};
    // The whole offset in seconds, so +5:30, +5:45 and -9:30 give their minutes.
    const int offsetSeconds = static_cast<int>(std::nearbyint(offset * 3600.0));
    const QTime time = utc.toUTC().time();
    const int daySeconds = time.hour() * 3600 + time.minute() * 60 + time.second();
    // The second modulo lifts negative results: 01:00 UTC at -9.5 hours gives 3600 - 34200 =
    // -30600, then 55800, which is 15:30.
    const int local = ((daySeconds + offsetSeconds) % SecondsPerDay + SecondsPerDay) % SecondsPerDay;
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(local), Qt::UTC);
}

MainClock::Reading MainClock::Tick(const QDateTime& now, const Inputs& inputs) {
    Reading reading;
    reading.Utc = now.toUTC();
    reading.Local = now.toLocalTime();

    if (inputs.WorkInRealTime) {
        const QTime time = reading.Utc.time();
        reading.QsoDateTime =
            QDateTime(reading.Utc.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
    }

    reading.DxLocalTime = DxLocalTime(reading.Utc, inputs.DxTimeDiff);
    reading.RemoteText = reading.DxLocalTime.isValid() ? ClockText(reading.DxLocalTime) : "00:00:00";
    reading.UtcText = ClockText(reading.Utc);
    reading.LocalText = ClockText(reading.Local);

    if (inputs.ContestCountdown) {
        const ContestTour tour = ContestTour::UpdateContestTour(inputs.Contest, reading.Utc);
        reading.Tour = tour;
        reading.TourLabel = tour.CountdownLabel(inputs.Contest, reading.Utc);
    }

    // After a key press the tenth tick reaches zero and reports the line; clearing the typing
    // state keeps later ticks from reporting it again.
    if (clusterTypingHold_ > 0)
        --clusterTypingHold_;
    if (clusterTyping_ && clusterTypingHold_ == 0) {
        clusterTyping_ = false;
        reading.ClusterLineAbandoned = true;
    }
    return reading;
}
