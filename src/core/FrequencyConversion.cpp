#include "core/FrequencyConversion.h"

TBandTable& ProgramBandTable() {
    static TBandTable table;
    return table;
}

bool FindBandRecord(const QString& mhzText, TBandRecord& band) {
    return ProgramBandTable().FindBandRecord(mhzText, band);
}

QString BandNameToMhzText(const QString& bandName) {
    return ProgramBandTable().BandNameToMhzText(bandName);
}

QString FrequencyToDigiBand(const QString& freqText, bool* ok) {
    return ProgramBandTable().FrequencyToDigiBand(freqText, ok);
}

QString FrequencyToBandName(const QString& freqText, bool* ok) {
    return ProgramBandTable().FrequencyToBandName(freqText, ok);
}

QString FrequencyToKhzText(const QString& freqText) {
    return ProgramBandTable().FrequencyToKhzText(freqText);
}

QString NormalizeFrequencyText(const QString& freqText) {
    return ProgramBandTable().NormalizeFrequencyText(freqText);
}

std::optional<double> FrequencyMhz(const QString& freqText) {
    return ProgramBandTable().FrequencyMhz(freqText);
}
