#pragma once

#include <QString>

#include <functional>

// "Management modulation of transceiver": the rig's mode follows the band
// plan for the band it is on and the window's mode.
namespace RigModulation {

// The rig frequency as the band plan reads it: kHz with a "." before the
// last three digits (14074000 Hz gives "14.074").
QString FrequencyText(int rigHz);

// The transceiver mode to set; empty when the band plan names none or the
// rig's mode (a rig parameter) already belongs to that mode's group.
QString ModeToSet(int rigHz, int rigModeParam, const QString& windowMode,
                  const std::function<QString(const QString& band, const QString& mode)>& transceiverMode,
                  const std::function<int(const QString& modeName)>& modeParamByName);

} // namespace RigModulation
