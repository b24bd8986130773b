#include "lookup/DxPosition.h"

#include "core/GreatCircle.h"
#include "core/MaidenheadLocator.h"

#include <cmath>

namespace {

constexpr int SubsquareLength = 6;

QString SideText(double degrees, QChar positive, QChar negative) {
    if (degrees == 0.0)
        return QStringLiteral("0");
    return QString::number(std::abs(degrees), 'f', 2) + QLatin1Char('`') +
           (degrees > 0.0 ? positive : negative);
}

} // namespace

GeoPosition DxPosition::ShownPosition(const GeoPosition& given, const QString& grid) {
    if (grid.size() < SubsquareLength || MaidenheadLocator::ValidLength(grid) < SubsquareLength)
        return given;
    return MaidenheadLocator::Centre(grid).value_or(given);
}

DxPosition::View DxPosition::Show(const GeoPosition& home, const GeoPosition& given, const QString& grid) {
    View view;
    view.Shown = ShownPosition(given, grid);
    const GreatCircle::Path path = GreatCircle::Between(home, view.Shown);
    view.DistanceKm = path.DistanceKm;
    view.AzimuthShort = path.Bearing;
    view.AzimuthLong = path.LongPathBearing;
    view.DxAzimuth = static_cast<int>(path.Bearing);
    return view;
}

QString DxPosition::LatitudeText(double latitude) {
    return SideText(latitude, QLatin1Char('N'), QLatin1Char('S'));
}

QString DxPosition::LongitudeText(double longitude) {
    return SideText(longitude, QLatin1Char('E'), QLatin1Char('W'));
}

QString DxPosition::DistanceText(double km) {
    QString text = QString::number(km, 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype firstDigit = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = point - 3; at > firstDigit; at -= 3)
        text.insert(at, QLatin1Char(' '));
    return text + QStringLiteral("km");
}

QString DxPosition::AzimuthText(double shortPath, double longPath) {
    return QString::number(shortPath, 'f', 0) + QLatin1Char('/') + QString::number(longPath, 'f', 0);
}

QString DxPosition::AzimuthHint(double shortPath, double longPath) {
    return QStringLiteral("[ Az ") + AzimuthText(shortPath, longPath) + QLatin1Char(']');
}
