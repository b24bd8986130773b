#include "core/MaidenheadLocator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// One pair of a locator: the size of its step in longitude and latitude and
// its alphabet (letters A to last, or digits 0 to 9).
struct Pair {
    double lonStep;
    double latStep;
    bool letters;
    char last;

    char First() const { return letters ? 'A' : '0'; }
    int Count() const { return last - First() + 1; }
};

constexpr Pair kPairs[] = {
    {20.0, 10.0, true, 'R'},
    {2.0, 1.0, false, '9'},
    {2.0 / 24.0, 1.0 / 24.0, true, 'X'},
    {2.0 / 240.0, 1.0 / 240.0, false, '9'},
};
constexpr int kPairCount = static_cast<int>(std::size(kPairs));

// Index of a pair's character in its alphabet (letters in any case), or -1.
int IndexOf(QChar c, const Pair& pair) {
    const QChar upper = c.toUpper();
    if (upper < QLatin1Char(pair.First()) || upper > QLatin1Char(pair.last))
        return -1;
    return upper.unicode() - pair.First();
}

// The indexes of the pair at `used`; false when it is missing or invalid.
bool PairAt(const QString& text, int used, int& lon, int& lat) {
    const int at = used * 2;
    if (used >= kPairCount || at + 1 >= text.size())
        return false;
    lon = IndexOf(text.at(at), kPairs[used]);
    lat = IndexOf(text.at(at + 1), kPairs[used]);
    return lon >= 0 && lat >= 0;
}

} // namespace

std::optional<MaidenheadLocator::Position> MaidenheadLocator::Centre(const QString& locator) {
    const QString text = locator.trimmed();
    double longitude = -180.0;
    double latitude = -90.0;
    int used = 0;
    int lon = 0;
    int lat = 0;
    while (PairAt(text, used, lon, lat)) {
        longitude += lon * kPairs[used].lonStep;
        latitude += lat * kPairs[used].latStep;
        ++used;
    }
    if (used == 0)
        return std::nullopt;
    longitude += kPairs[used - 1].lonStep / 2.0;
    latitude += kPairs[used - 1].latStep / 2.0;
    return Position{latitude, longitude};
}

int MaidenheadLocator::ValidLength(const QString& locator) {
    const QString text = locator.trimmed();
    int used = 0;
    int lon = 0;
    int lat = 0;
    while (PairAt(text, used, lon, lat))
        ++used;
    return used * 2;
}

QString MaidenheadLocator::FromPosition(const Position& position, int length) {
    const int pairs = std::clamp(length / 2, 1, kPairCount);
    // Offsets from the south-west corner of the grid, in degrees. A pole or
    // the antimeridian itself belongs to the last square before it.
    double longitude = std::fmod(position.Longitude + 180.0, 360.0);
    if (longitude < 0.0)
        longitude += 360.0;
    double latitude = std::clamp(position.Latitude + 90.0, 0.0, 180.0);
    QString text;
    for (int i = 0; i < pairs; ++i) {
        const Pair& pair = kPairs[i];
        const int lon =
            std::clamp(static_cast<int>(std::floor(longitude / pair.lonStep)), 0, pair.Count() - 1);
        const int lat =
            std::clamp(static_cast<int>(std::floor(latitude / pair.latStep)), 0, pair.Count() - 1);
        text += QLatin1Char(static_cast<char>(pair.First() + lon));
        text += QLatin1Char(static_cast<char>(pair.First() + lat));
        longitude = std::max(0.0, longitude - lon * pair.lonStep);
        latitude = std::max(0.0, latitude - lat * pair.latStep);
    }
    return text;
}
