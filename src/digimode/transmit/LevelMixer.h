#pragma once

#include <QString>

#include <optional>

// The sound-card mixer as the digital window's levels need it. Destination 0
// is playback, 1 recording; line -1 is the destination's own master control.
// Levels run 0..65535.
class LevelMixer {
public:
    struct Level {
        int Left = 0;
        int Right = 0;
    };

    virtual ~LevelMixer() = default;
    // The mixer of the sound device of this name; false leaves the previous one.
    virtual bool Select(const QString& deviceName) = 0;
    virtual std::optional<Level> Volume(int destination, int line) = 0;
    // right -1: the same as left. The line sounds (or records) afterwards.
    virtual bool SetVolume(int destination, int line, int left, int right) = 0;
    // Playback: the line sounds; recording: the line is a recording source.
    virtual bool SetLineOn(int destination, int line, bool on) = 0;
};
