#pragma once

#include <QString>

#include <optional>

class MmvariEngine;

// The twelve-channel mode's arithmetic: twelve slots side by side over the
// waterfall's span, each channel held inside its slot while AFC follows a
// signal, and the text a double click carries into channel 0.
namespace MultiModePlan {

constexpr int kChannels = 12;

// Slot width from the displayed span (3000 Hz: 208 Hz).
int Spacing(int widthFreq);
// Carrier of channel p (1..12): spacing / 2 + 250 + (p - 1) x spacing.
int Carrier(int p, int spacing);
// The carrier that puts channel p back into its slot, or nothing when it is
// inside: above the upper limit it is set to that limit, below the lower
// limit 50 Hz above it.
std::optional<int> SlotCarrier(int p, int carrier, int spacing);
// "\n\r" and the last 1000 characters of a row before its last character
// (the whole row when it is no longer).
QString TransferText(const QString& rowText);

// The stored AFC width and the AFC width control while the mode switches.
struct AfcWidths {
    int Stored = 50;
    int Control = 50;
};

// Switches channels 1..12 on or off on their carriers in channel 0's mode and
// speed. On: the control's AFC width is kept and the engine searches half a
// slot; off: the kept width (at most 50 Hz) comes back.
void SwitchChannels(MmvariEngine& engine, bool on, int spacing, AfcWidths& afc);

} // namespace MultiModePlan
