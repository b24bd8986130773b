#pragma once

#include "reference/CharSet.h"

#include <QString>
#include <vector>

// One fixed-length shape of a call-sign mask: a character set per position,
// matched from the start of the call.
struct PatternSequence {
    std::vector<CharSet> Positions;
    bool AnchoredAtEnd = false; // the mask ended in "$"

    bool Matches(const QString& call) const;
};

// Turns one alternative of a prefix mask (a regular expression matched from
// the start of the call) into the fixed-length sequences it stands for, so the
// look-up can decide without a regular-expression engine. Understood: literal
// characters, escapes (\d, \w, \D, \s, escaped literals), "." and sets in
// brackets with ranges and negation, groups with "|", "?" and "{n}"/"{n,m}"
// repetition, a leading "^" and a trailing "$". Anything else ("*", "+",
// look-arounds, back references) is left to the regular-expression engine.
class CallPattern {
public:
    // Returns false when the alternative uses a construct outside that list or
    // expands to too many shapes; sequences is then empty.
    static bool Parse(const QString& alternative, std::vector<PatternSequence>& sequences);

    // Splits a prefix list at the "|" signs that are not inside brackets or
    // parentheses; empty alternatives are dropped.
    static QStringList SplitAlternatives(const QString& prefixList);
};
