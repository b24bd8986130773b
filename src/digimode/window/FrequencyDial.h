#pragma once

#include <QString>

#include <array>

// The frequency monitor's dial: a frequency in 10 Hz units from 0 to 90 MHz,
// its seven digits, the side band it implies and the band buttons.
class FrequencyDial {
public:
    static constexpr int kMax = 9000000;
    static constexpr int kDigits = 7;
    static constexpr int kBands = 10;
    // Weight of each digit in 10 Hz units: tens of MHz down to 10 Hz.
    static constexpr std::array<int, kDigits> kTag = {1000000, 100000, 10000, 1000, 100, 10, 1};

    int FFrequency = 0;

    void SetFrequency(int value);
    // A click or wheel step on digit i: up adds its weight, down takes it away.
    void Step(int digit, bool up);
    void ChooseBand(int tag) { SetFrequency(BandFrequency(tag)); }

    // Below 10 MHz the rig works lower side band.
    bool Lsb() const { return FFrequency < 1000000; }
    int DialHz() const { return FFrequency * 10; }
    std::array<int, kDigits> Digits() const;
    // The tens-of-MHz digit shows only when it is not 0.
    bool LeadingDigitVisible() const { return FFrequency / 1000000 > 0; }
    // The whole MHz as text, the band the monitor hands to the log when it closes.
    QString MegahertzText() const { return QString::number(FFrequency / 100000); }

    static int BandFrequency(int tag);
    static QString BandCaption(int tag);
};
