#pragma once

#include <QChar>

#include <vector>

// The keyer's speed and proportions. One unit lasts 6000 / speed ms
// (100 ms at 60 characters a minute, the five-letter-word convention).
struct KeyerTiming {
    static constexpr double MinSpeed = 51;
    static constexpr double MaxSpeed = 249;

    double Speed = 60;       // characters a minute
    double DotUnits = 1.0;   // dot length in units
    double LetterSpace = 1.0; // the silence after a character is (LetterSpace + 2) dot lengths
    double DashLength = 3.0; // in dot lengths

    // u units in whole ms, halves rounded to even.
    int Ms(double units) const;
};

// One step of a character: the key down or a gap, with its length in ms.
struct KeyStep {
    bool Down = false;
    int Ms = 0;

    bool operator==(const KeyStep&) const = default;
};

namespace KeyingPlan {

// Dot lengths a blank adds to the letter space: words stand 7 apart.
inline constexpr double WordSpaceAdded = 4.0;

// A dash is key-down of a dash length, a dot of one dot length, each followed
// by a gap of one dot length. The last step is the rest of the letter space,
// so the silence after a character is (LetterSpace + 2) dot lengths: 3 by
// default. A blank is one step of WordSpaceAdded dot lengths; another
// character without a pattern costs the rest of a letter space.
std::vector<KeyStep> Character(QChar c, const KeyerTiming& timing);

} // namespace KeyingPlan
