#include "cluster/weather/WeatherAnswer.h"

#include <QXmlStreamReader>

namespace WeatherAnswer {
namespace {

// The service's answers may hold tabs where XML expects blanks.
QByteArray Untabbed(QByteArray xml) {
    return xml.replace('\t', ' ');
}

} // namespace

std::optional<Report> ParseWeather(const QByteArray& xml) {
    QXmlStreamReader reader(Untabbed(xml));
    std::optional<QString> unit, state, time, icon, temp, text;
    QString url;
    bool inConditions = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("currentconditions"))
            inConditions = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto attribute = [&attributes](const char* name) -> std::optional<QString> {
            if (!attributes.hasAttribute(QLatin1String(name)))
                return std::nullopt;
            return attributes.value(QLatin1String(name)).toString();
        };
        const QStringView name = reader.name();
        if (name == QLatin1String("units")) {
            unit = attribute("temp");
        } else if (name == QLatin1String("local")) {
            state = attribute("state");
            time = attribute("time");
        } else if (name == QLatin1String("currentconditions")) {
            inConditions = true;
        } else if (inConditions && name == QLatin1String("wxc")) {
            icon = attribute("icon");
            temp = attribute("temp");
            text = attribute("text");
        } else if (inConditions && name == QLatin1String("url")) {
            url = reader.readElementText().trimmed();
        }
    }
    if (reader.hasError() || !unit || !state || !time || !icon || !temp || !text)
        return std::nullopt;
    return Report{*state + QStringLiteral(" at ") + *time,
                  QStringLiteral("WX temp. about ") + *temp + *unit + QLatin1Char(' ') + *text, *icon, url};
}

QList<City> ParseCityList(const QByteArray& xml) {
    QXmlStreamReader reader(Untabbed(xml));
    QList<City> cities;
    int depth = 0;
    int listDepth = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == listDepth - 1)
                listDepth = -1; // the end of the city list itself
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (reader.name() == QLatin1String("citylist")) {
            listDepth = depth + 1;
        } else if (depth == listDepth) {
            const QXmlStreamAttributes attributes = reader.attributes();
            cities.append({attributes.value(QLatin1String("city")).toString() + QStringLiteral(", ") +
                               attributes.value(QLatin1String("state")).toString(),
                           attributes.value(QLatin1String("location")).toString()});
        }
    }
    return reader.hasError() ? QList<City>() : cities;
}

} // namespace WeatherAnswer
