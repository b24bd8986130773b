#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The weather service's XML answers.
namespace WeatherAnswer {

struct Report {
    QString State;    // "Moscow at 10:00 AM": the place and the observation time
    QString Wx;       // "WX temp. about 5C Sunny", the text of the "<WX>" macro
    QString IconCode; // "01"
    QString Url;      // the service's page of the place
};

struct City {
    QString Name;     // "Chelyabinsk, Chelyabinsk"
    QString Location; // the service's location code
};

// Nothing unless every element the report needs is there: an error page, a
// cut answer or a changed layout never gives a report.
std::optional<Report> ParseWeather(const QByteArray& xml);
// The children of `citylist`; empty when there are none.
QList<City> ParseCityList(const QByteArray& xml);

} // namespace WeatherAnswer
