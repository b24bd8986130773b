/*
 * Asks a web service for the UTC offset of a position and sorts its reply into an offset or one of
 * three failures. TimeDiffFromPosition() turns the coordinate texts into signed numbers, sends the
 * request and passes ReadReply()'s result to the callback.
 */
#include "reference/TimeZoneService.h"

#include "core/TimeZoneReply.h"

#include <cmath>

const QString TimeZoneService::kDefaultUrl = QStringLiteral("http://api.geonames.org");

TimeZoneService::TimeZoneService(QString baseUrl, QString userName)
    : baseUrl_(std::move(baseUrl)), userName_(std::move(userName)) {}

double TimeZoneService::CoordinateValue(const QString& text, QChar negative) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // The last character is dropped as the hemisphere letter: "30.52W" with negative W gives
    // -30.52, "30.52E" gives 30.52.
    const double value = t.left(t.size() - 1).toDouble(&ok);
    if (!ok)
        return 0;
    return t.back().toUpper() == negative ? -value : value;
}

TimeZoneService::Answer TimeZoneService::ReadReply(const HttpResult& reply) {
    Answer answer;
    if (!reply.Ok) {
        answer.Error = reply.Error;
        return answer;
    }
    QString text = reply.BodyText();
    QStringList lines = text.split('\n');
    // Lines holding just 0 count as no content, so a body of two such lines is an EmptyReply,
    // while the parser below still gets the full text.
    lines.removeIf([](const QString& line) { return line.trimmed() == QLatin1String("0"); });
    if (lines.join('\n').trimmed().isEmpty()) {
        answer.Result = Outcome::EmptyReply;
        return answer;
    }
    const std::optional<double> hours = TimeZoneReply::ParseOffset(text);
    if (!hours) {
        answer.Result = Outcome::BadReply;
        answer.Error = text.trimmed().left(200);
        return answer;
    }
    answer.Result = Outcome::Offset;
    answer.Hours = static_cast<int>(std::trunc(*hours));
    return answer;
}

void TimeZoneService::TimeDiffFromPosition(const QString& latitude, const QString& longitude, Done done) {
    const QString url = TimeZoneReply::RequestUrl(baseUrl_, CoordinateValue(latitude, 'S'),
                                                  CoordinateValue(longitude, 'W'), userName_);
    http_.Get(url, [done = std::move(done)](const HttpResult& reply) { done(ReadReply(reply)); });
}
