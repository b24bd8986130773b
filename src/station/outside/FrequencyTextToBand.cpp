#include "station/outside/FrequencyTextToBand.h"

#include "logbook/entry/BandSelector.h"

QString FrequencyTextToBand(const QString& freqText, const BandSelector& selector) {
    const QString text = freqText.trimmed();
    if (text.isEmpty())
        return {};
    QString number = text;
    number.replace(u',', u'.');
    bool ok = false;
    const double khz = number.toDouble(&ok);
    if (!ok || khz == 0.0)
        return {};
    return selector.BandTextForKhz(khz).value_or(QString());
}
