/*
 * Keeps one number in 10 Hz units, from which the digits, side band and band texts are derived;
 * each change passes through the clamp in SetFrequency.
 */
#include "digimode/window/FrequencyDial.h"

#include <algorithm>

namespace {

struct Band {
    const char* caption;
    int frequency; // 10 Hz units
};

constexpr Band kBandButtons[FrequencyDial::kBands] = {
    {"1.8 ", 184200},  {"3.5 ", 358000},  {"7 ", 703700},   {"10 ", 1000000}, {"14 ", 1407000},
    {"18 ", 1800000}, {"21 ", 2107000}, {"24 ", 2400000}, {"28 ", 2807000}, {"50 ", 5000000},
};

} // namespace

void FrequencyDial::SetFrequency(int value) { FFrequency = std::clamp(value, 0, kMax); }

void FrequencyDial::Step(int digit, bool up)
{
    if (digit < 0 || digit >= kDigits)
        return;
    const int tag = kTag[size_t(digit)];
    // Works on the whole number, so a step carries into the higher digits: 1490000 plus 10000
    // gives 1500000. Past either end it stops at the limit.
    SetFrequency(up ? FFrequency + tag : FFrequency - tag);
}

std::array<int, FrequencyDial::kDigits> FrequencyDial::Digits() const
{
    std::array<int, kDigits> digits{};
    // 1407000 gives 1, 4, 0, 7, 0, 0, 0.
    for (int i = 0; i < kDigits; ++i)
        digits[size_t(i)] = FFrequency / kTag[size_t(i)] % 10;
    return digits;
}

// An unknown tag yields 0, so ChooseBand then sets the dial to 0.
int FrequencyDial::BandFrequency(int tag) { return tag >= 0 && tag < kBands ? kBandButtons[tag].frequency : 0; }

QString FrequencyDial::BandCaption(int tag)
{
    return tag >= 0 && tag < kBands ? QString::fromLatin1(kBandButtons[tag].caption) : QString();
}
