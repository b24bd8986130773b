#include "station/keyer/KeyerTiming.h"

#include "station/keyer/MorseTable.h"

#include <cmath>

int KeyerTiming::Ms(double units) const {
    return static_cast<int>(std::nearbyint(units * 6000.0 / Speed));
}

namespace KeyingPlan {

std::vector<KeyStep> Character(QChar c, const KeyerTiming& timing) {
    std::vector<KeyStep> steps;
    const int gap = timing.Ms(timing.DotUnits);
    for (QChar element : MorseTable::Pattern(c)) {
        const double units = element == QLatin1Char('-') ? timing.DotUnits * timing.DashLength : timing.DotUnits;
        steps.push_back({true, timing.Ms(units)});
        steps.push_back({false, gap});
    }
    const double rest = c == QLatin1Char(' ') ? WordSpaceAdded : timing.LetterSpace + 1;
    steps.push_back({false, timing.Ms(rest * timing.DotUnits)});
    return steps;
}

} // namespace KeyingPlan
