#pragma once

#include <QString>

#include <memory>
#include <optional>

// The master volume of the system's default playback device: the "Master"
// control of ALSA's "default" control device. Where a sound server runs
// (PulseAudio, or PipeWire's pulse), ALSA's configuration routes "default"
// to it and the control is the volume of the server's default sink.
class MasterVolume {
public:
    // The default playback device's master volume; null when the system has
    // none (no sound server, no card, or no "Master" control).
    static std::unique_ptr<MasterVolume> OfDefaultPlayback();

    explicit MasterVolume(QString controlDevice);

    // 0.0 .. 1.0, the louder side of a stereo control; none when the device
    // cannot be read now (the sound server went away).
    std::optional<double> Scalar() const;

private:
    QString controlDevice_;
};
