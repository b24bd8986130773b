#include "core/AdifBandReading.h"

#include "core/FrequencyConversion.h"
#include "core/adif/AdifBands.h"

#include <cmath>

namespace {

bool SameMhz(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// ADIF's band of a contact known by its band alone, stored at the figure
// the log gives such a contact: the MHz text of the band's row ("7" for
// 40 m, "0.472" for 630 m), or the stand-in of a band the table lacks.
// Empty for a frequency.
QLatin1StringView BandOfItsFigure(double mhz) {
    for (const TBandRecord& row : ProgramBandTable().Rows()) {
        bool number = false;
        const double figure = row.MhzText.toDouble(&number);
        if (row.HighMHz > 0.0 && number && SameMhz(figure, mhz)) {
            const QByteArray name = row.BandName.toLatin1();
            return AdifBands::Named(QLatin1StringView(name));
        }
    }
    if (const std::optional<QLatin1StringView> band = AdifBands::Holding(mhz)) {
        if (SameMhz(AdifBands::BandOnlyMhz(QString(*band)).value_or(0.0), mhz))
            return *band;
    }
    return {};
}

} // namespace

AdifBandReading AdifBandReading::Of(const QString& frequencyText) {
    AdifBandReading reading;
    const QString mhz = NormalizeFrequencyText(frequencyText);
    bool number = false;
    const double value = mhz.toDouble(&number);
    // The band's own figure names the band, not a frequency worked on it.
    if (number && value > 0) {
        reading.Band = BandOfItsFigure(value);
        if (!reading.Band.isEmpty())
            return reading;
    }
    // A frequency goes out only inside its band: a band's round figure (18
    // for 17 m) would put the contact on no band for other programs.
    if (const std::optional<QLatin1StringView> band = number ? AdifBands::Holding(value) : std::nullopt) {
        reading.Band = *band;
        reading.Mhz = mhz;
        return reading;
    }
    if (FrequencyToKhzText(frequencyText) != QLatin1String("0")) {
        const QByteArray name = FrequencyToBandName(frequencyText).toLatin1();
        reading.Band = AdifBands::Named(QLatin1StringView(name));
    }
    if (reading.Band.isEmpty() && number && value > 0)
        reading.Mhz = mhz;
    return reading;
}

AdifBandReading AdifBandReading::Of(const QString& frequencyText, double digiBand) {
    AdifBandReading reading = Of(frequencyText);
    if (reading.Band.isEmpty() && digiBand > 0)
        reading.Band = Of(QString::number(digiBand)).Band;
    return reading;
}
