#include "station/outside/ConnectPictures.h"

#include "platform/DataFolder.h"

#include <array>
#include <utility>

namespace {

QString Picture(const char* name) {
    return DataFolder::SharePath() + QStringLiteral("icons/connect/") + QLatin1String(name) +
           QStringLiteral(".png");
}

} // namespace

QString ConnectPictures::ForProgram(const QString& itemName) {
    static const std::array<std::pair<const char*, const char*>, 5> pictures{{
        {"TrueTTy1", "truetty"},
        {"CwSkimmer1", "cwskimmer"},
        {"WSJTX1", "wsjtx"},
        {"wsjt61", "wsjt6"},
        {"ROS", "ros"},
    }};
    for (const auto& [item, picture] : pictures) {
        if (itemName == QLatin1String(item))
            return Picture(picture);
    }
    return Picture("connect");
}

QString ConnectPictures::Disconnect() {
    return Picture("disconnect");
}
