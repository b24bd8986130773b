#pragma once

#include "core/GeoPosition.h"

#include <QString>

#include <optional>

// Maidenhead grid locators ("KO85", "KO85TS", "KO85TS42") and positions in
// degrees (north and east positive), both ways.
class MaidenheadLocator {
public:
    using Position = GeoPosition;

    // The centre of the smallest square the locator names. Pairs are read
    // while they are valid (field A-R, square 0-9, subsquare A-X, extended
    // square 0-9, letters in any case); a trailing odd character is ignored.
    // Nothing when not even the field is valid.
    static std::optional<Position> Centre(const QString& locator);
    // How many leading characters (blanks around ignored) form whole valid
    // pairs: 0, 2, 4, 6 or 8.
    static int ValidLength(const QString& locator);

    // The locator of the square holding the position, 2, 4, 6 or 8 characters
    // long (an odd length is rounded down, others clamped to 2..8), letters in
    // upper case. Longitudes outside -180..180 are taken round the globe;
    // latitudes are clamped to -90..90, the poles falling into the outermost squares.
    static QString FromPosition(const Position& position, int length = 6);
};
