#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The fields of one "DX de" line as a node or CW Skimmer sends it:
// "DX de SP5XYZ:    14025.3  UA9ABC       comment                  1234Z".
struct ClusterSpotLine {
    QString Spotter;  // the word before the first colon
    QString DX;       // the word after the frequency
    QString Comments; // columns 38 to 67, trimmed
    double Freq = 0;  // kHz, one decimal
    // The last "hhmmZ" of the line; none when the line carries no time.
    std::optional<QTime> Time;

    // Null for a line without a call, without a frequency of at least one
    // decimal (or with a negative one), or with a time mark that is no time of
    // day (hour 24 and above, minute 60 and above).
    static std::optional<ClusterSpotLine> Parse(const QString& line);
    // The frequency in kHz: the first "digits.digit" of the first word after
    // the first colon, cut after one decimal.
    static std::optional<double> FrequencyOf(const QString& line);
};

// Spot times are times of day in UTC. A time later than now is yesterday's,
// so a spot of 23:58 ages past midnight like any other.
namespace SpotClock {
// now cut to the minute.
QDateTime Minute(const QDateTime& nowUtc);
// Minutes from the spot's time of day to now (never negative).
int AgeMinutes(QTime spotTime, const QDateTime& nowUtc);
// The same with both times as minutes since 00:00.
int AgeMinutes(int spotMinuteOfDay, int nowMinuteOfDay);
// "hhmm"
QString TimeText(QTime time);
// A stored "hhmm" text; invalid when it is none.
QTime FromText(const QString& hhmm);
} // namespace SpotClock
