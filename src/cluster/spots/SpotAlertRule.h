#pragma once

#include <QString>
#include <QStringList>

// The alert switches of the cluster panel.
struct SpotAlertSwitches {
    bool Voice = true;     // "Voice"
    bool Morse = false;    // "CW"
    bool OnlyDxcc = false; // only new countries
    bool OnlyBand = false; // only new bands and modes
    bool FromFile = false; // the calls of the alert list always sound
};

// How a spot is announced; both may sound.
struct SpotAlertSounds {
    bool Morse = false;
    bool Voice = false;
    bool operator==(const SpotAlertSounds&) const = default;
};

// What the alert for the last spot of a batch sounds, from its worked status
// (0 new country, 2 new band and mode, 3 new mode, 4 new band) and whether its
// base call is on the alert list. With "From file" alone only listed calls sound.
SpotAlertSounds DecideSpotAlert(const SpotAlertSwitches& switches, int status, bool listedCall);

// The spot's call reduced to the operator's home call, looked up exactly
// (case counts) in the alert list.
bool IsAlertListCall(const QString& call, const QStringList& alertCalls);
