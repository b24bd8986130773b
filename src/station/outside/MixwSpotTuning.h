#pragma once

#include <QString>

// What a spot double-click tells a digital-mode program that tunes itself:
// its mode, then the frequency to tune, then the call.
struct MixwSpotMacros {
    QString ModeMacro;      // "<MODE:PSK31>"
    QString FrequencyMacro; // "<ZFQ:14069>"
    QString Call;           // trimmed
};

// The mode lists of the cluster setup (":AM:FM:SSB:", ":CW:").
struct SpotModeClasses {
    QString PhoneModes;
    QString CwModes;
};

// A phone or CW spot is tuned to its whole kHz; a digital one to the spot
// less the program's audio offset (audioHz), so its signal falls on that
// offset, written in the shortest decimal form.
MixwSpotMacros MixwSpotTuningMacros(const QString& call, const QString& modeText, double freqKhz,
                                    double audioHz, const SpotModeClasses& classes);

// No program on this system takes a spot by automation, so a spot always
// tunes the rig: the spot grids' linked-program hook answers false.
inline bool TuneMixWToSpot(const QString& /*call*/, const QString& /*modeText*/, double /*freqKhz*/) {
    return false;
}
