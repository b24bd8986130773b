/*
 * Divides the waterfall span into twelve channel slots starting at 250 Hz, and sets the engine's
 * channels up to match them.
 */
#include "digimode/window/MultiModePlan.h"

#include "digimode/MmvariEngine.h"

#include <algorithm>

namespace MultiModePlan {

int Spacing(int widthFreq) { return (widthFreq - 500) / 12; }

// The middle of the slot: with spacing 208, channel 1 sits at 354 and channel 2 at 562.
int Carrier(int p, int spacing) { return spacing / 2 + 250 + (p - 1) * spacing; }

std::optional<int> SlotCarrier(int p, int carrier, int spacing)
{
    // Channel 2 at spacing 208 owns 458 to 666, limits included: 700 goes back to 666, and 400 to
    // 508.
    const int upper = p * spacing + 250;
    const int lower = (p - 1) * spacing + 250;
    if (carrier > upper)
        return upper;
    if (carrier < lower)
        return lower + 50;
    return std::nullopt;
}

QString TransferText(const QString& rowText)
{
    constexpr int kCarried = 1000;
    const QString carried = rowText.size() <= kCarried ? rowText : rowText.mid(rowText.size() - kCarried - 1, kCarried);
    return QStringLiteral("\n\r") + carried;
}

void SwitchChannels(MmvariEngine& engine, bool on, int spacing, AfcWidths& afc)
{
    if (on) {
        // Control is left untouched here, so switching on twice still keeps the user's width
        // rather than the half slot.
        afc.Stored = afc.Control;
        engine.SetwAFCWidth(spacing / 2);
    } else {
        afc.Stored = std::min(afc.Stored, 50);
        afc.Control = afc.Stored;
        engine.SetwAFCWidth(afc.Control);
    }
    // Mode, speed and carrier are copied from channel 0 when switching off too; only the AFC of
    // channels 1 to 12 is left alone then.
    for (int p = 1; p <= kChannels; ++p) {
        engine.SetChannelActive(p, on ? 1 : 0);
        engine.SetChannelMode(p, engine.ChannelMode(0));
        engine.SetChannelSpeed(p, engine.ChannelSpeed(0));
        engine.SetChannelRxCarrier(p, Carrier(p, spacing));
        if (on)
            engine.SetChannelAFC(p, 1);
    }
    engine.SetChannelAFC(0, 1);
}

} // namespace MultiModePlan
