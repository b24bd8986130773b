#pragma once

#include <QString>

// The texts of a spot the operator sends: its frequency in kHz with one
// decimal, and the node's "DX" command.
namespace SpotSendText {

// A frequency in units of 100 Hz as kHz with one decimal and at least three
// whole digits: 140255 -> "14025.5", 0 -> "000.0".
QString FromHundredHz(qint64 hundredHz);
// A frequency in MHz the same way, rounded to 100 Hz: 14.0 -> "14000.0".
QString FromMhz(double mhz);
// The kHz text of a band field's text ("14.025.50", "14"); "000.0" when it is no frequency.
QString FromBandText(const QString& bandText);

// "DX " + call + " " + frequency + " " + info. Control characters and line
// ends are taken out of every part, so a spot is always one node command.
QString TelnetCommand(const QString& call, const QString& freq, const QString& info);

} // namespace SpotSendText
