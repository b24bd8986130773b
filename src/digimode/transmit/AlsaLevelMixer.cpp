/*
 * Serves the level calls from one open ALSA mixer, which is replaced as a whole when another sound
 * device is selected.
 */
#include "digimode/transmit/AlsaLevelMixer.h"

AlsaLevelMixer::AlsaLevelMixer(ControlFinder controlFor)
    : controlFor_(std::move(controlFor)), mixer_(std::make_unique<AlsaMixer>()) {}

bool AlsaLevelMixer::Select(const QString& deviceName) {
    auto next = std::make_unique<AlsaMixer>();
    // Opened beside the current mixer, so a failure leaves that one in use.
    if (!next->Open(controlFor_(deviceName)))
        return false;
    mixer_ = std::move(next);
    return true;
}

std::optional<LevelMixer::Level> AlsaLevelMixer::Volume(int destination, int line) {
    const std::optional<int> left = mixer_->Volume(destination, line);
    if (!left)
        return std::nullopt;
    // Without a right reading, left 30000 is reported as 30000 on both sides.
    return Level{*left, mixer_->Volume(destination, line, AlsaMixer::Right).value_or(*left)};
}

bool AlsaLevelMixer::SetVolume(int destination, int line, int left, int right) {
    return mixer_->SetVolume(destination, line, left, right, false);
}

bool AlsaLevelMixer::SetLineOn(int destination, int line, bool on) {
    return mixer_->SetLineOn(destination, line, on);
}
