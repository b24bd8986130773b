#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// The band table's FrequencyToDigiBand: a band or frequency text ("14.074",
// "14074.0", "20M") to the MHz text of its band ("14"). Plugged in at start-up;
// it may throw on a text that is no number.
using FrequencyToDigiBandFunction = std::function<QString(const QString&)>;

// How a rig frequency is written into the band field, by the five options of
// the "Freq format" menu; None leaves the field alone.
enum class FrequencyFormat {
    None,
    Freqformat1, // "Freq format 14.122.89"
    Freqformat2, // "Freq format 14.12289"
    Freqformat3, // "Freq format 14.122"
    Freqformat4, // "Freq format 14"
    Freqformat5, // "Freq format 14122.8"
};

// The band field's text from the rig or the operator, and the band change that
// the field's reactions (antenna, worked status, spot filter, rotator) wait for.
class BandSelector {
public:
    explicit BandSelector(FrequencyToDigiBandFunction frequencyToDigiBand);

    // Places the digits of a whole number on the '0' placeholders of a pattern
    // such as "0 000 00": right to left, the leftmost placeholder taking every
    // higher digit, missing digits written as 0. Each blank then becomes ".".
    // Any finite value has its digits, however large; infinity gives none.
    static QString FormatDigits(double value, QStringView pattern);

    FrequencyFormat Format() const { return format_; }
    void SetFormat(FrequencyFormat format) { format_ = format; }

    // The band field's text for a rig frequency in Hz in the chosen format
    // (14,074,000 Hz: "14.074.00", "14.07400", "14.074", "14", "14074.0");
    // nothing for 0 Hz or while no format is chosen.
    std::optional<QString> BandTextForFrequency(int hz) const;
    // The same for a frequency in kHz, which may lie beyond what hertz in an
    // int can hold (the microwave bands); nothing for infinity or NaN.
    std::optional<QString> BandTextForKhz(double khz) const;

    // The band text the rig dictates while CAT runs with a known frequency
    // (in Hz); nothing while the operator's band text stands.
    std::optional<QString> RigBandText(bool catActive, int rigHz) const;

    // The MHz text of a band field's text; empty when it is no frequency.
    QString DigiBand(const QString& bandText) const;

    // The band field changed: true when its band differs from the band last
    // handled (LastBandText), which then takes the new band. Replacing
    // "14.025" by "14.074" is no band change.
    bool BandChange(const QString& bandText);
    QString LastBandText() const { return lastBandText_; }

private:
    FrequencyToDigiBandFunction frequencyToDigiBand_;
    FrequencyFormat format_ = FrequencyFormat::Freqformat1;
    QString lastBandText_;
};
