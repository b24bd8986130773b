#include "digimode/transmit/RigModulation.h"

#include "core/FrequencyConversion.h"
#include "station/rig/OmniRigParams.h"

namespace RigModulation {

QString FrequencyText(int rigHz) {
    const int khz = rigHz / 1000;
    return QStringLiteral("%1.%2").arg(khz / 1000).arg(khz % 1000, 3, 10, QLatin1Char('0'));
}

QString ModeToSet(int rigHz, int rigModeParam, const QString& windowMode,
                  const std::function<QString(const QString&, const QString&)>& transceiverMode,
                  const std::function<int(const QString&)>& modeParamByName) {
    if (rigHz <= 0 || !transceiverMode || !modeParamByName)
        return {};
    const QString band = FrequencyToDigiBand(FrequencyText(rigHz));
    const QString wanted = transceiverMode(band, windowMode).trimmed();
    if (wanted.isEmpty())
        return {};
    const int param = modeParamByName(wanted);
    if (param != 0 && OmniRigParam::SameModeGroup(rigModeParam, param))
        return {};
    return wanted;
}

} // namespace RigModulation
