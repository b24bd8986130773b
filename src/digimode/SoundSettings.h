#pragma once

#include <QString>

// The stored sound-device text and the Icom level calibration of the sound settings.
namespace SoundSettings {

struct DeviceChoice {
    int recording = 0;
    int playback = 0;
};

// "r,p" when the two differ, "n" for both n, "-1" for both 0 (the default device).
QString StoreSoundDriver(const DeviceChoice& choice);
// The list positions a stored text restores: "r,p" (a missing or unreadable
// number gives -1, a leading comma recording 0); "n" both n; "-1" or text both 0.
DeviceChoice LoadSoundDriver(const QString& text);

struct IcomCalibration {
    int RFPowerMin = 25;
    int RFPowerMax = 255;
    int Value_RFPowerMin = 0;
    int Value_RFPowerMax = 0;
};

// The playback level for an RF power position (0..255); halves round to even.
// With equal calibration powers the level cannot be derived: current is kept.
int OutputLevelForPower(const IcomCalibration& calibration, int position, int current);

} // namespace SoundSettings
