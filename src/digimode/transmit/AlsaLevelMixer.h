#pragma once

#include "digimode/sound/AlsaMixer.h"
#include "digimode/transmit/LevelMixer.h"

#include <memory>

// The levels through ALSA's simple mixer of the card that serves a sound device.
class AlsaLevelMixer : public LevelMixer {
public:
    AlsaLevelMixer();
    bool Select(const QString& deviceName) override;
    std::optional<Level> Volume(int destination, int line) override;
    bool SetVolume(int destination, int line, int left, int right) override;
    bool SetLineOn(int destination, int line, bool on) override;

private:
    std::unique_ptr<AlsaMixer> mixer_;
};
