#include "core/MaidenheadLocator.h"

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
