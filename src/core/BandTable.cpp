#include "core/BandTable.h"

#include "core/adif/AdifBands.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Edges are widened by this much for a reading in MHz, so 14.44 still belongs
// to the 20 m band. A reading in kHz must fall inside a band: widened, "3400"
// (9 cm in MHz) would land on 80 m.
constexpr double EdgeTolerance = 0.1;

TBandRecord MakeRow(double low, double high, const char* mhz, const char* name, const char* khz,
                    qint32 statistic, qint32 telnet, qint32 color) {
    TBandRecord row;
    row.LowMHz = low;
    row.HighMHz = high;
    row.MhzText = QString::fromLatin1(mhz);
    row.BandName = QString::fromLatin1(name);
    row.KhzText = QString::fromLatin1(khz);
    row.Statistic = statistic;
    row.Telnet = telnet;
    row.Color = color;
    return row;
}

// Rows with both edges 0 are unused slots; they only ever hold a zero frequency.
bool IsRealBand(const TBandRecord* row) {
    return row && row->HighMHz > 0.0;
}

// How much of the spectrum around it a band takes: a number lands in a narrow
// band by chance less often than in a wide one.
double RelativeWidth(const TBandRecord& row) {
    return (row.HighMHz - row.LowMHz) / row.HighMHz;
}

QString WholePart(double value) {
    return QString::number(std::trunc(value), 'f', 0);
}

// The band number of a frequency above 0 that no row holds: its whole MHz;
// below 1 MHz, where that would be 0, the lower edge of ADIF's band holding
// it ("0.472" for 630 m), the way the rows of those bands are numbered.
QString NumberOutsideRows(double mhz) {
    if (mhz < 1.0) {
        if (const std::optional<QLatin1StringView> band = AdifBands::Holding(mhz))
            return QString::number(*AdifBands::LowerEdgeOf(QString(*band)), 'f', 3);
    }
    return WholePart(mhz);
}

// The unit a frequency text is read in first, from its spelling alone.
enum class Spelling {
    Mhz,       // at most three digits before the point: "144.30", "14", "0.136"
    Khz,       // four or more digits and one or two decimals: "14025.5", "3525.55"
    Ambiguous, // four or more digits otherwise: "14025", "3400", "10368.100"
};

Spelling SpellingOf(const QString& number) {
    const qsizetype point = number.indexOf('.');
    const qsizetype whole = point < 0 ? number.size() : point;
    if (whole <= 3)
        return Spelling::Mhz;
    const qsizetype decimals = point < 0 ? 0 : number.size() - point - 1;
    return decimals == 1 || decimals == 2 ? Spelling::Khz : Spelling::Ambiguous;
}

} // namespace

std::array<TBandRecord, TBandTable::RowCount> TBandTable::DefaultRows() {
    std::array<TBandRecord, RowCount> rows{
        MakeRow(0.136, 0.137, "0.136", "2190M", "136", 0, 1, 0),
        MakeRow(1.8, 2.0, "1.8", "160M", "1800", 1, 1, 0),
        MakeRow(3.5, 4.0, "3.5", "80M", "3500", 1, 1, 0),
        MakeRow(7.0, 7.3, "7", "40M", "7000", 1, 1, 0),
        MakeRow(10.0, 10.15, "10", "30M", "10000", 1, 1, 0),
        MakeRow(14.0, 14.35, "14", "20M", "14000", 1, 1, 0),
        MakeRow(18.0, 18.168, "18", "17M", "18000", 1, 1, 0),
        MakeRow(21.0, 22.0, "21", "15M", "21000", 1, 1, 0),
        MakeRow(24.0, 25.0, "24", "12M", "24000", 1, 1, 0),
        MakeRow(28.0, 30.0, "28", "10M", "28000", 1, 1, 0),
        MakeRow(50.0, 54.0, "50", "6M", "50000", 0, 1, 0),
        MakeRow(70.0, 71.0, "70", "4M", "70000", 0, 1, 0),
        MakeRow(144.0, 148.0, "144", "2M", "144000", 1, 1, 0),
        MakeRow(420.0, 450.0, "432", "70CM", "432000", 1, 1, 0),
        MakeRow(1200.0, 1400.0, "1200", "23CM", "1200000", 0, 1, 0),
        MakeRow(2400.0, 2450.0, "2400", "13CM", "2400000", 0, 0, 1),
        MakeRow(5650.0, 5850.0, "5650", "6CM", "5650000", 0, 0, 1),
    };
    for (int i = 17; i < RowCount; ++i)
        rows[i] = MakeRow(0.0, 0.0, "0", "0M", "0", 0, 0, 1);
    return rows;
}

TBandTable::TBandTable() : rows_(DefaultRows()) {}

bool TBandTable::AddLackingBands() {
    // 630 m like 2190 m is offered for spots only; 60 m like the other HF bands.
    // 60 m is numbered by its whole MHz, the number its contacts had without a row.
    const TBandRecord bands[] = {
        MakeRow(0.472, 0.479, "0.472", "630M", "472", 0, 1, 0),
        MakeRow(5.06, 5.45, "5", "60M", "5000", 1, 1, 0),
    };
    bool added = false;
    for (const TBandRecord& band : bands) {
        const bool known = std::any_of(rows_.begin(), rows_.end(), [&](const TBandRecord& row) {
            return row.BandName == band.BandName ||
                   (IsRealBand(&row) && row.LowMHz <= band.HighMHz && band.LowMHz <= row.HighMHz);
        });
        const auto unused = std::find_if(rows_.begin(), rows_.end(), [](const TBandRecord& row) {
            return row.LowMHz == 0.0 && row.HighMHz == 0.0;
        });
        if (known || unused == rows_.end())
            continue;
        *unused = band;
        unused->Antenna = 0;
        added = true;
    }
    return added;
}

bool TBandTable::FindBandRecord(const QString& mhzText, TBandRecord& band) const {
    band.Statistic = 0;
    band.Telnet = 0;
    for (const TBandRecord& row : rows_) {
        if (row.Telnet == 1 && row.MhzText == mhzText) {
            band = row;
            return true;
        }
    }
    return false;
}

QString TBandTable::BandNameToMhzText(const QString& bandName) const {
    QString name = bandName.trimmed().toUpper();
    name.replace(',', '.');
    if (name.isEmpty())
        return QStringLiteral("0");
    for (const TBandRecord& row : rows_) {
        if (row.BandName == name)
            return row.MhzText;
    }
    return QStringLiteral("0");
}

const TBandRecord* TBandTable::RowHolding(double mhz) const {
    for (const TBandRecord& row : rows_) {
        if (row.LowMHz - EdgeTolerance <= mhz && mhz <= row.HighMHz + EdgeTolerance)
            return &row;
    }
    return nullptr;
}

const TBandRecord* TBandTable::BandInside(double mhz) const {
    for (const TBandRecord& row : rows_) {
        if (IsRealBand(&row) && row.LowMHz <= mhz && mhz <= row.HighMHz)
            return &row;
    }
    return nullptr;
}

double DecimalToDouble(const QString& text, bool* ok) {
    char digits[32];
    const qsizetype size = text.size();
    bool plain = size > 0 && size < qsizetype(sizeof digits);
    qsizetype point = -1;
    for (qsizetype i = 0; plain && i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.' && point < 0 && i > 0 && i + 1 < size)
            point = i;
        else if (c < u'0' || c > u'9')
            plain = false;
        digits[i] = char(c);
    }
    double value = 0.0;
    if (plain && std::from_chars(digits, digits + size, value).ptr == digits + size) {
        if (ok)
            *ok = true;
        return value;
    }
    return text.toDouble(ok);
}

TBandTable::Reading TBandTable::Read(const QString& freqText) const {
    Reading reading;
    QString text = freqText.trimmed();
    if (text.isEmpty()) {
        reading.Empty = true;
        return reading;
    }
    if (text.contains('M', Qt::CaseInsensitive))
        text = BandNameToMhzText(text);
    text.replace(',', '.');
    if (text.endsWith('.'))
        text.chop(1);
    // Frequency formats such as "14.122.89" group digits with points: keep the
    // first point as the decimal one.
    const qsizetype firstPoint = text.indexOf('.');
    if (firstPoint >= 0 && text.indexOf('.', firstPoint + 1) > 0)
        text = text.left(firstPoint + 1) + text.mid(firstPoint + 1).remove('.');
    bool number = false;
    const double value = DecimalToDouble(text, &number);
    if (!number || !std::isfinite(value))
        return reading;
    reading.Number = true;

    // Operators and outside programs write MHz and kHz alike. The spelling
    // says which reading comes first; the band table decides between them.
    const TBandRecord* mhzRow = RowHolding(value);
    const TBandRecord* mhzBand = IsRealBand(mhzRow) ? mhzRow : nullptr;
    const TBandRecord* khzBand = BandInside(value / 1000.0);
    const auto take = [&](bool khz) {
        reading.Mhz = khz ? value / 1000.0 : value;
        reading.Band = khz ? khzBand : mhzRow;
        return reading;
    };
    switch (SpellingOf(text)) {
    case Spelling::Mhz:
        return take(!mhzBand && khzBand);
    case Spelling::Khz:
        return take(khzBand || !mhzBand);
    case Spelling::Ambiguous:
        if (mhzBand && khzBand)
            return take(RelativeWidth(*khzBand) < RelativeWidth(*mhzBand));
        // Three or more decimals are how the frequency formats write MHz
        // ("24048.200", "24048.200.00"): on a band of ADIF's list that the
        // table lacks, such a text is that frequency.
        if (text.contains('.') && AdifBands::Holding(value))
            return take(false);
        return take(khzBand != nullptr);
    }
    return reading;
}

QString TBandTable::FrequencyToDigiBand(const QString& freqText, bool* ok) const {
    const Reading reading = Read(freqText);
    if (ok)
        *ok = reading.Empty || reading.Number;
    if (reading.Band)
        return reading.Band->MhzText;
    if (reading.Number && reading.Mhz > 0.0)
        return NumberOutsideRows(reading.Mhz);
    return QStringLiteral("0");
}

QString TBandTable::DigiBandOfMhz(double mhz) const {
    if (!std::isfinite(mhz) || mhz <= 0.0)
        return QStringLiteral("0");
    if (const TBandRecord* row = RowHolding(mhz))
        return row->MhzText;
    return NumberOutsideRows(mhz);
}

QString TBandTable::FrequencyToBandName(const QString& freqText, bool* ok) const {
    const Reading reading = Read(freqText);
    if (ok)
        *ok = reading.Empty || reading.Number;
    if (reading.Band)
        return reading.Band->BandName;
    if (reading.Number && reading.Mhz > 0.0)
        return WholePart(300.0 / reading.Mhz) + QLatin1Char('M');
    return QStringLiteral("0");
}

QString TBandTable::FrequencyToKhzText(const QString& freqText) const {
    const Reading reading = Read(freqText);
    return reading.Band ? reading.Band->KhzText : QStringLiteral("0");
}

std::optional<double> TBandTable::FrequencyMhz(const QString& freqText) const {
    const Reading reading = Read(freqText);
    if (!reading.Number)
        return std::nullopt;
    return reading.Mhz;
}

QString TBandTable::NormalizeFrequencyText(const QString& freqText) const {
    const Reading reading = Read(freqText);
    if (!reading.Number)
        return QStringLiteral("0");
    return QString::number(reading.Mhz, 'g', 15);
}
