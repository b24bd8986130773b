#include "core/AdifBandReading.h"

#include "core/FrequencyConversion.h"
#include "core/adif/AdifBands.h"

AdifBandReading AdifBandReading::Of(const QString& frequencyText) {
    AdifBandReading reading;
    const QString mhz = NormalizeFrequencyText(frequencyText);
    bool number = false;
    const double value = mhz.toDouble(&number);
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
