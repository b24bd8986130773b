/*
 * Builds the request address and reads the offset out of the reply; sending the request is left to
 * the caller. ParseOffset cleans the text first, then walks the XML and stops at the first
 * gmtOffset it meets after a timezone element has opened.
 */
#include "core/TimeZoneReply.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace TimeZoneReply {

QString RequestUrl(const QString& base, double latitude, double longitude, const QString& userName) {
    QUrl url(base.trimmed() + QStringLiteral("/timezone"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), QString::number(latitude, 'g', 15));
    query.addQueryItem(QStringLiteral("lng"), QString::number(longitude, 'g', 15));
    // A blank user name leaves the parameter out altogether instead of sending it empty.
    if (!userName.trimmed().isEmpty())
        query.addQueryItem(QStringLiteral("username"), userName.trimmed());
    url.setQuery(query);
    return url.toString();
}

std::optional<double> ParseOffset(const QString& reply) {
    QStringList lines = reply.split('\n');
    // Text outside the root element is an error to the XML reader, so such lines have to go before
    // parsing. A reply of nothing but "0" lines thus counts as empty and gives 0.
    lines.removeIf([](const QString& line) { return line.trimmed() == QLatin1String("0"); });
    const QString text = lines.join('\n').trimmed();
    if (text.isEmpty())
        return 0.0;
    QXmlStreamReader xml(text);
    bool inTimezone = false;
    // Malformed XML also makes atEnd() true, so the loop ends and the result is nothing.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("timezone")) {
            inTimezone = true;
        } else if (xml.isStartElement() && inTimezone && xml.name() == QLatin1String("gmtOffset")) {
            bool ok = false;
            const double hours = xml.readElementText().trimmed().toDouble(&ok);
            return ok ? std::optional<double>(hours) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace TimeZoneReply
