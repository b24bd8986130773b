#pragma once

#include "platform/HttpClient.h"

#include <QString>

#include <functional>
#include <optional>

// The UTC offset of a position from the time-zone service, asked without
// waiting: each request ends in one call of its callback, unless the service
// object is gone first.
class TimeZoneService {
public:
    // The address and account used until the operator sets others.
    static const QString kDefaultUrl;

    enum class Outcome {
        Offset,     // Hours holds the offset
        EmptyReply, // the service answered nothing
        BadReply,   // an answer without an offset (an error of the service)
        NoAnswer,   // the network or the server failed
    };
    struct Answer {
        Outcome Result = Outcome::NoAnswer;
        int Hours = 0;
        QString Error;
    };
    using Done = std::function<void(const Answer& answer)>;

    TimeZoneService(QString baseUrl, QString userName);

    QString BaseUrl() const { return baseUrl_; }

    // A coordinate text, a number followed by its hemisphere letter: the number
    // negated for the letter `negative` ('S' or 'W'); 0 when it is no number.
    static double CoordinateValue(const QString& text, QChar negative);
    // The whole-hour offset of the service's reply, cut toward zero (5.5 is 5).
    static Answer ReadReply(const HttpResult& reply);

    // Asks for the offset of "50.45N", "30.52E".
    void TimeDiffFromPosition(const QString& latitude, const QString& longitude, Done done);

private:
    QString baseUrl_;
    QString userName_;
    HttpClient http_;
};
