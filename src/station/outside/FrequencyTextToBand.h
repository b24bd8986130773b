#pragma once

#include <QString>

class BandSelector;

// The band field's text for a frequency text in kHz that a digital-mode
// program reports ("14070.15" or "14070,15"), in the main window's chosen
// frequency format; empty for a blank text, 0 or no number.
QString FrequencyTextToBand(const QString& freqText, const BandSelector& selector);
