/*
 * Builds keys that ignore the call's case and the seconds of the time, so 183015 equals 1830, and
 * drops the oldest key when a 101st arrives.
 */
#include "station/outside/LoggedContactKeys.h"

namespace {

constexpr int KeptKeys = 100;

} // namespace

QString LoggedContactKeys::Key(const QString& call, const QString& yyyymmdd, const QString& hhmm) {
    return call.trimmed().toUpper() + QLatin1Char('|') + yyyymmdd.trimmed() + QLatin1Char('|') +
           hhmm.trimmed().left(4);
}

void LoggedContactKeys::Add(const QString& key) {
    keys_ << key;
    if (keys_.size() > KeptKeys)
        keys_.removeFirst();
}
