#include "core/MaidenheadLocator.h"

#include <algorithm>
#include <cmath>

namespace {

// Index of a pair's character in its alphabet, or -1.
int LetterIndex(QChar c, char last) {
    const QChar upper = c.toUpper();
    if (upper < QLatin1Char('A') || upper > QLatin1Char(last))
        return -1;
    return upper.unicode() - 'A';
}

int DigitIndex(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

std::optional<MaidenheadLocator::Position> MaidenheadLocator::Centre(const QString& locator) {
    const QString text = locator.trimmed();
    // Size of one step of each pair, longitude and latitude.
    struct Pair {
        double lonStep;
        double latStep;
        bool letters;
        char last;
    };
    static const Pair pairs[] = {
        {20.0, 10.0, true, 'R'},
        {2.0, 1.0, false, '9'},
        {2.0 / 24.0, 1.0 / 24.0, true, 'X'},
        {2.0 / 240.0, 1.0 / 240.0, false, '9'},
    };
    double longitude = -180.0;
    double latitude = -90.0;
    int used = 0;
    for (const Pair& pair : pairs) {
        const int at = used * 2;
        if (at + 1 >= text.size())
            break;
        const int lon = pair.letters ? LetterIndex(text.at(at), pair.last) : DigitIndex(text.at(at));
        const int lat = pair.letters ? LetterIndex(text.at(at + 1), pair.last) : DigitIndex(text.at(at + 1));
        if (lon < 0 || lat < 0)
            break;
        longitude += lon * pair.lonStep;
        latitude += lat * pair.latStep;
        ++used;
    }
    if (used == 0)
        return std::nullopt;
    longitude += pairs[used - 1].lonStep / 2.0;
    latitude += pairs[used - 1].latStep / 2.0;
    return Position{latitude, longitude};
}

QString MaidenheadLocator::FromPosition(const Position& position, int length) {
    const int pairs = std::clamp(length / 2, 1, 4);
    // Offsets from the south-west corner of the grid, in degrees. A pole or
    // the antimeridian itself belongs to the last square before it.
    double longitude = std::fmod(position.Longitude + 180.0, 360.0);
    if (longitude < 0.0)
        longitude += 360.0;
    double latitude = std::clamp(position.Latitude + 90.0, 0.0, 180.0);
    // Steps of each pair (longitude, latitude), the letter or digit counts.
    struct Pair {
        double lonStep;
        double latStep;
        int count;
        char first;
    };
    static const Pair steps[] = {
        {20.0, 10.0, 18, 'A'},
        {2.0, 1.0, 10, '0'},
        {2.0 / 24.0, 1.0 / 24.0, 24, 'A'},
        {2.0 / 240.0, 1.0 / 240.0, 10, '0'},
    };
    QString text;
    for (int i = 0; i < pairs; ++i) {
        const Pair& pair = steps[i];
        const int lon = std::clamp(static_cast<int>(std::floor(longitude / pair.lonStep)), 0, pair.count - 1);
        const int lat = std::clamp(static_cast<int>(std::floor(latitude / pair.latStep)), 0, pair.count - 1);
        text += QLatin1Char(static_cast<char>(pair.first + lon));
        text += QLatin1Char(static_cast<char>(pair.first + lat));
        longitude = std::max(0.0, longitude - lon * pair.lonStep);
        latitude = std::max(0.0, latitude - lat * pair.latStep);
    }
    return text;
}
