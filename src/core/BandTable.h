#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// One row of the band table: a frequency range and the three spellings of the
// band, plus the per-band switches kept with it.
struct TBandRecord {
    double LowMHz = 0.0;
    double HighMHz = 0.0;
    QString MhzText;      // "14", "3.5": the value the log keeps in DigiBand
    QString BandName;     // "20M", "70CM"
    QString KhzText;      // "14000"
    qint32 Statistic = 0; // 1: offered in the band list and the award statistics
    qint32 Telnet = 0;    // 1: cluster spots on this band are taken
    qint32 Color = 0;     // COLORREF of the band's spots; 0 is the grid's default
    qint32 Antenna = 0;   // antenna-switch output, the port gets 2^Antenna

    bool operator==(const TBandRecord&) const = default;
};

// The number a text holds, as QString::toDouble reads it; plain digits with
// at most one inner point (the usual frequency and band texts) are read
// without its locale machinery, which bulk runs over every row would pay.
double DecimalToDouble(const QString& text, bool* ok);

// The 21 rows every notion of a band comes from, and the conversions between
// frequency texts and bands. Rows are numbered 1 to 21; every look-up scans
// them in order and the first row that fits wins.
class TBandTable {
public:
    static constexpr int RowCount = 21;

    TBandTable(); // the built-in defaults
    static std::array<TBandRecord, RowCount> DefaultRows();

    const TBandRecord& Row(int number) const { return rows_.at(number - 1); }
    TBandRecord& Row(int number) { return rows_.at(number - 1); }
    const std::array<TBandRecord, RowCount>& Rows() const { return rows_; }

    // Puts 630 m and 60 m, bands of ADIF's list that tables made before them
    // lack, each into the first unused row (both edges 0), unless a row
    // already names the band or overlaps it. Returns whether a row changed.
    bool AddLackingBands();

    // Clears Statistic and Telnet of band, then copies into it the first row
    // whose MhzText equals mhzText and whose Telnet is 1. Returns whether one did.
    bool FindBandRecord(const QString& mhzText, TBandRecord& band) const;

    // MhzText of the band named bandName ("20m" -> "14"); "0" when none.
    QString BandNameToMhzText(const QString& bandName) const;

    // A frequency text is read in MHz or in kHz. Its spelling says which comes
    // first: at most three digits before the point is MHz ("144.30" is 2 m), four
    // or more with one or two decimals is kHz ("14025.5", as cluster spots write
    // it). The first reading holds when a band holds it, else the other one
    // when a band holds that. A text of four or more digits spelt otherwise
    // ("14025", "3400", "10368.100") takes whichever reading a band holds; when
    // both do, the narrower band for its frequency wins ("144300" is 2 m rather
    // than 2 mm, "24048" 1.25 cm rather than a 24-25 MHz 12 m row). MHz readings
    // may pass a band edge by 0.1 MHz; kHz readings must fall inside a band.
    // When no band holds either reading, a kHz spelling counts as kHz and any
    // other as MHz ("3400" stays 3400 MHz). A text of four or more digits and
    // three or more decimals whose MHz reading lies on a band of ADIF's list
    // is MHz unless a row holds that reading too ("24048.200" is 1.25 cm).

    // MhzText of the band holding the frequency; "0" for an empty text. A text
    // that is no number gives "0" with *ok false. Outside every row: the whole
    // MHz, or below 1 MHz the lower edge of ADIF's band holding it ("0.472").
    QString FrequencyToDigiBand(const QString& freqText, bool* ok = nullptr) const;
    // BandName of that band ("0" for an empty text; *ok as above).
    QString FrequencyToBandName(const QString& freqText, bool* ok = nullptr) const;
    // KhzText of that band; "0" outside every band and for no number.
    QString FrequencyToKhzText(const QString& freqText) const;
    // MhzText of the band holding a frequency known to be in MHz, whatever
    // its digits (10368.1 is 3 cm, never 10 MHz); its whole MHz outside every
    // band, "0" for no frequency above 0.
    QString DigiBandOfMhz(double mhz) const;
    // The frequency itself in MHz ("14.025"); "0" for an empty text or no number.
    QString NormalizeFrequencyText(const QString& freqText) const;
    // The same as a number; nullopt for an empty text or no number.
    std::optional<double> FrequencyMhz(const QString& freqText) const;

private:
    struct Reading {
        bool Empty = false;
        bool Number = false;
        double Mhz = 0.0;
        const TBandRecord* Band = nullptr; // null outside every row
    };
    Reading Read(const QString& freqText) const;
    // The first row holding mhz with its edges widened (unused rows included).
    const TBandRecord* RowHolding(double mhz) const;
    // The first real band holding mhz within its edges.
    const TBandRecord* BandInside(double mhz) const;

    std::array<TBandRecord, RowCount> rows_;
};
