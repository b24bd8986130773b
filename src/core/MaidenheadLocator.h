#pragma once

#include <QString>

#include <optional>

// Maidenhead grid locators ("KO85", "KO85ts", "KO85ts42") turned into the
// centre of the smallest square they name, in degrees (north and east positive).
class MaidenheadLocator {
public:
    struct Position {
        double Latitude = 0.0;
        double Longitude = 0.0;
    };

    // Pairs are read while they are valid (field A-R, square 0-9, subsquare
    // A-X, extended square 0-9, letters in any case); a trailing odd character
    // is ignored. Nothing when not even the field is valid.
    static std::optional<Position> Centre(const QString& locator);
};
