/*
 * Builds the macro texts for a spot, with the form of the frequency chosen by the list its mode
 * stands in.
 */
#include "station/outside/MixwSpotTuning.h"

#include <cmath>

namespace {

// The colons on both sides demand a whole name: "SB" is not found in ":AM:FM:SSB:".
bool InModeList(const QString& list, const QString& mode) {
    return list.toUpper().contains(u':' + mode.toUpper() + u':');
}

} // namespace

MixwSpotMacros MixwSpotTuningMacros(const QString& call, const QString& modeText, double freqKhz,
                                    double audioHz, const SpotModeClasses& classes) {
    // A voice spot at 14255.7 gives 14255; a digital one at 14070.15 with an offset of 1000 Hz
    // gives 14069.15.
    const bool voiceOrCw = InModeList(classes.PhoneModes, modeText) || InModeList(classes.CwModes, modeText);
    // Fifteen significant digits drop the binary noise of the subtraction.
    const QString frequency = voiceOrCw ? QString::number(std::trunc(freqKhz), 'f', 0)
                                        : QString::number(freqKhz - audioHz / 1000.0, 'g', 15);
    return {QStringLiteral("<MODE:") + modeText + u'>', QStringLiteral("<ZFQ:") + frequency + u'>',
            call.trimmed()};
}
