#pragma once

#include "digimode/sound/SoundPorts.h"

#include <QAudioDevice>
#include <QStringList>

// Sound devices through Qt Multimedia, chosen by the stored sound-device text.
namespace QtSoundPorts {

SoundPortFactory Factory();
QStringList RecordingDeviceNames();
QStringList PlaybackDeviceNames();
// The device a text picks: "-1" the default, a number an index into the list
// (recording before the comma, playback after it), any other text a device
// whose name contains it; the default when none fits.
QAudioDevice PickDevice(const QString& soundId, bool recording);

} // namespace QtSoundPorts
