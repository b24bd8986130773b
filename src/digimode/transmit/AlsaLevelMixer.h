#pragma once

#include "digimode/sound/AlsaMixer.h"
#include "digimode/transmit/LevelMixer.h"

#include <functional>
#include <memory>

// The levels through ALSA's simple mixer of the card that serves a sound device.
class AlsaLevelMixer : public LevelMixer {
public:
    using ControlFinder = std::function<QString(const QString& deviceName)>;
    // controlFor: the control device ("hw:1", "default") serving a sound device.
    explicit AlsaLevelMixer(ControlFinder controlFor = &AlsaMixer::ControlFor);
    bool Select(const QString& deviceName) override;
    std::optional<Level> Volume(int destination, int line) override;
    bool SetVolume(int destination, int line, int left, int right) override;
    bool SetLineOn(int destination, int line, bool on) override;

private:
    ControlFinder controlFor_;
    std::unique_ptr<AlsaMixer> mixer_;
};
