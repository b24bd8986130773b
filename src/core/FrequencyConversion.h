#pragma once

#include "core/BandTable.h"

#include <QString>

// The band table of the run and the conversions every subsystem calls on it.
// The table starts from the defaults; start-up replaces it from BandsMapN.dat,
// and the band editor, cluster setup and antenna switch change it in place.
// User-interface thread only.

TBandTable& ProgramBandTable();

bool FindBandRecord(const QString& mhzText, TBandRecord& band);
QString BandNameToMhzText(const QString& bandName);
QString FrequencyToDigiBand(const QString& freqText, bool* ok = nullptr);
QString FrequencyToBandName(const QString& freqText, bool* ok = nullptr);
QString FrequencyToKhzText(const QString& freqText);
QString NormalizeFrequencyText(const QString& freqText);
std::optional<double> FrequencyMhz(const QString& freqText);
