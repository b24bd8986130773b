#include "digimode/sound/MasterVolume.h"

#include "digimode/sound/AlsaMixer.h"

#include <algorithm>
#include <utility>

std::unique_ptr<MasterVolume> MasterVolume::OfDefaultPlayback() {
    auto volume = std::make_unique<MasterVolume>(QStringLiteral("default"));
    if (!volume->Scalar())
        return nullptr;
    return volume;
}

MasterVolume::MasterVolume(QString controlDevice) : controlDevice_(std::move(controlDevice)) {}

std::optional<double> MasterVolume::Scalar() const {
    // Opened afresh at each reading: the value is the device's at this moment,
    // also after the sound server was restarted.
    AlsaMixer mixer;
    if (!mixer.Open(controlDevice_) || mixer.DestinationName(0) != QLatin1String("Master"))
        return std::nullopt;
    const std::optional<double> left = mixer.Level(0, -1, AlsaMixer::Left);
    if (!left)
        return std::nullopt;
    const double right = mixer.Level(0, -1, AlsaMixer::Right).value_or(*left);
    // A server may amplify beyond its nominal level; the scalar ends there.
    return std::clamp(std::max(*left, right), 0.0, 1.0);
}
