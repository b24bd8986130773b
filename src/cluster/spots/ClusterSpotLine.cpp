#include "cluster/spots/ClusterSpotLine.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
// Where a node's comment starts (0-based): column 39 and on.
constexpr qsizetype kCommentColumn = 38;
} // namespace

std::optional<double> ClusterSpotLine::FrequencyOf(const QString& line) {
    const qsizetype first = line.indexOf(QLatin1Char(':'));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = line.indexOf(QLatin1Char(':'), first + 1);
    const QString between = line.mid(first + 1, second < 0 ? -1 : second - first - 1);
    const QStringList words = between.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("\\d{1,10}[.]\\d"));
    const QRegularExpressionMatch match = number.match(words.first());
    // No frequency is below zero: "-14025.0" names none.
    if (!match.hasMatch() || (match.capturedStart() > 0 && words.first()[match.capturedStart() - 1] == u'-'))
        return std::nullopt;
    // Tenths as a whole number first, so 14025.3 is the same double however it was written.
    const QString text = match.captured();
    const qint64 tenths = text.left(text.size() - 2).toLongLong() * 10 + text.right(1).toInt();
    return tenths / 10.0;
}

std::optional<ClusterSpotLine> ClusterSpotLine::Parse(const QString& line) {
    const std::optional<double> freq = FrequencyOf(line);
    if (!freq)
        return std::nullopt;
    ClusterSpotLine spot;
    spot.Freq = *freq;
    // The spotter ends at the colon and the call follows the frequency: a long
    // spotter's call may run into the frequency ("DX de VE2/W1ABC-#:14025.0").
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    spot.Spotter = line.left(colon).simplified().split(QLatin1Char(' ')).value(2);
    spot.DX = line.mid(colon + 1).simplified().split(QLatin1Char(' ')).value(1);
    // A word from the comment column on is a comment: the call column was blank.
    if (!spot.DX.isEmpty()) {
        static const QRegularExpression nonBlank(QStringLiteral("\\S"));
        const qsizetype freqAt = line.indexOf(nonBlank, colon + 1);
        const qsizetype afterFreq = line.indexOf(QLatin1Char(' '), freqAt);
        const qsizetype callAt = afterFreq < 0 ? -1 : line.indexOf(nonBlank, afterFreq);
        if (callAt >= kCommentColumn)
            spot.DX.clear();
    }
    // The last time mark counts: a comment may carry digits too.
    static const QRegularExpression timeMark(QStringLiteral("(\\d{2})(\\d{2})[Zz]"));
    // A spot of nobody: no word after the frequency, or only the time.
    if (spot.DX.isEmpty() || timeMark.match(spot.DX).capturedLength() == spot.DX.size())
        return std::nullopt;
    spot.Comments = line.mid(37, 30).trimmed();
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = timeMark.globalMatch(line); it.hasNext();)
        last = it.next();
    if (last.hasMatch()) {
        const int hour = last.captured(1).toInt();
        const int minute = last.captured(2).toInt();
        if (hour > 23 || minute > 59)
            return std::nullopt;
        spot.Time = QTime(hour, minute);
    }
    return spot;
}

namespace SpotClock {

QDateTime Minute(const QDateTime& nowUtc) {
    const QDateTime utc = nowUtc.toUTC();
    return QDateTime(utc.date(), QTime(utc.time().hour(), utc.time().minute()), Qt::UTC);
}

int AgeMinutes(QTime spotTime, const QDateTime& nowUtc) {
    const QTime now = nowUtc.toUTC().time();
    return AgeMinutes(spotTime.hour() * 60 + spotTime.minute(), now.hour() * 60 + now.minute());
}

int AgeMinutes(int spotMinuteOfDay, int nowMinuteOfDay) {
    const int age = nowMinuteOfDay - spotMinuteOfDay;
    // A time of day later than now is yesterday's.
    return age < 0 ? age + 24 * 60 : age;
}

QString TimeText(QTime time) {
    return time.toString(QStringLiteral("HHmm"));
}

QTime FromText(const QString& hhmm) {
    const QString text = hhmm.trimmed();
    if (text.size() != 4 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    return QTime(text.left(2).toInt(), text.right(2).toInt());
}

} // namespace SpotClock
