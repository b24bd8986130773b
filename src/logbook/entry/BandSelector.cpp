/*
 * Turns a frequency into the text of a band field in the format held in format_, and tells when a
 * text moves to another band. A rig frequency in Hz passes through RigBandText and
 * BandTextForFrequency to BandTextForKhz, which lays out the digits with FormatDigits. Band names
 * come from the function given to the constructor, called through DigiBand; BandChange compares
 * them with the last one it kept.
 */
#include "logbook/entry/BandSelector.h"

#include "logbook/LogbookLogging.h"
#include "platform/CurrentExceptionText.h"

#include <QStringView>

#include <cmath>
#include <utility>

// Fills the pattern from the right, one digit for each 0 and a dot for any other character; the
// leftmost 0 takes all digits that remain. 1402550 with "0 000 00" gives "14.025.50", and 5 with
// "0 000" is padded to "0.005".
QString BandSelector::FormatDigits(double value, QStringView pattern) {
    // No frequency an outside file states is too large for its digits: the
    // number is never narrowed to an integer type.
    if (!std::isfinite(value))
        return {};
    const double number = std::nearbyint(value);
    QString digits = QString::number(std::fabs(number), 'f', 0);
    const qsizetype placeholders = pattern.count(u'0');
    if (digits.size() < placeholders)
        digits = QString(placeholders - digits.size(), '0') + digits;
    QString result;
    qsizetype next = digits.size();
    qsizetype left = placeholders;
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (pattern[i] != u'0') {
            result.prepend('.');
            continue;
        }
        --left;
        const qsizetype take = left == 0 ? next : 1;
        next -= take;
        result.prepend(digits.mid(next, take));
    }
    return number < 0 ? '-' + result : result;
}

BandSelector::BandSelector(FrequencyToDigiBandFunction frequencyToDigiBand)
    : frequencyToDigiBand_(std::move(frequencyToDigiBand)) {}

std::optional<QString> BandSelector::BandTextForFrequency(int hz) const {
    if (hz == 0)
        return std::nullopt;
    return BandTextForKhz(hz / 1000.0);
}

std::optional<QString> BandSelector::BandTextForKhz(double khz) const {
    if (khz == 0.0 || !std::isfinite(khz))
        return std::nullopt;
    switch (format_) {
    case FrequencyFormat::Freqformat1:
        return FormatDigits(khz * 100.0, u"0 000 00");
    case FrequencyFormat::Freqformat2:
        return FormatDigits(khz * 100.0, u"0 00000");
    case FrequencyFormat::Freqformat5:
        return FormatDigits(khz * 10.0, u"0000 0");
    case FrequencyFormat::Freqformat3:
        return FormatDigits(khz, u"0 000");
    case FrequencyFormat::Freqformat4: {
        // The look-up gets whole kHz in dotted form, such as "14.074" for 14074.
        const QString band = DigiBand(FormatDigits(khz, u"0 000"));
        return band.isEmpty() ? std::nullopt : std::optional<QString>(band);
    }
    case FrequencyFormat::None:
        break;
    }
    return std::nullopt;
}

std::optional<QString> BandSelector::RigBandText(bool catActive, int rigHz) const {
    if (!catActive)
        return std::nullopt;
    return BandTextForFrequency(rigHz);
}

QString BandSelector::DigiBand(const QString& bandText) const {
    if (!frequencyToDigiBand_)
        return {};
    try {
        return frequencyToDigiBand_(bandText.trimmed());
    } catch (...) {
        // A text that is no frequency has no band.
        qCWarning(lcLogbook, "Finding the band of \"%s\" failed: %s", qUtf8Printable(bandText),
                  qUtf8Printable(CurrentExceptionText()));
        return {};
    }
}

// A text without a band leaves lastBandText_ alone, so returning to the same band afterwards is no
// change.
bool BandSelector::BandChange(const QString& bandText) {
    const QString band = DigiBand(bandText);
    if (band.isEmpty() || band == lastBandText_)
        return false;
    lastBandText_ = band;
    return true;
}
