/*
 * Builds the texts of an outgoing spot: each frequency form is brought to whole hundreds of Hz and
 * formatted by FromHundredHz(), and TelnetCommand() joins the parts into one line.
 */
#include "cluster/spots/SpotSendText.h"

#include "core/FrequencyConversion.h"

#include <cmath>

namespace {

QString WithoutControls(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        // The line and paragraph separators belong to categories of their own, so the control test
        // alone would let them through.
        if (ch.category() != QChar::Other_Control && ch != QChar::LineSeparator &&
            ch != QChar::ParagraphSeparator)
            clean.append(ch);
    }
    return clean;
}

} // namespace

namespace SpotSendText {

QString FromHundredHz(qint64 hundredHz) {
    const qint64 whole = hundredHz / 10;
    const qint64 tenth = std::llabs(hundredHz % 10);
    const QString digits = QString::number(std::llabs(whole)).rightJustified(3, QLatin1Char('0'));
    // The sign comes from the input: -5 gives whole 0, which has lost it, and still becomes
    // "-000.5".
    return (hundredHz < 0 ? QStringLiteral("-") : QString()) + digits + QLatin1Char('.') + QString::number(tenth);
}

QString FromMhz(double mhz) {
    if (!std::isfinite(mhz))
        return FromHundredHz(0);
    return FromHundredHz(std::llround(mhz * 10000.0));
}

QString FromBandText(const QString& bandText) {
    bool number = false;
    const double mhz = NormalizeFrequencyText(bandText).toDouble(&number);
    return FromMhz(number ? mhz : 0.0);
}

QString TelnetCommand(const QString& call, const QString& freq, const QString& info) {
    return QStringLiteral("DX ") + WithoutControls(call) + QLatin1Char(' ') + WithoutControls(freq) +
           QLatin1Char(' ') + WithoutControls(info);
}

} // namespace SpotSendText
