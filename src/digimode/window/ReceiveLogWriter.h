#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The hourly receive log of channel 0: each completed line goes to
// Rxlog/RxLog<ddmmyyyy_hh>.log of the UTC hour in which it was completed.
class ReceiveLogWriter {
public:
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTimeUtc(); };
    bool Enabled = false;

    void WriteLine(const QString& line) const;
};
