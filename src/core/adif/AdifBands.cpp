/*
 * Answers questions about bands by scanning one constant table, by frequency or by name. IsBand
 * builds on Named, and BandOnlyMhz on LowerEdgeOf, so each pair agrees on which names exist.
 * Returned names are views of the table's string literals and stay valid for the whole run,
 * whatever becomes of the caller's text.
 */
#include "core/adif/AdifBands.h"

#include <cmath>

namespace {

struct Band {
    const char* Name;
    double Lower; // MHz
    double Upper;
};

// The Band enumeration of ADIF 3.1.4.
constexpr Band kBands[] = {
    {"2190m", 0.1357, 0.1378},   {"630m", 0.472, 0.479},      {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},          {"80m", 3.5, 4.0},           {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},           {"30m", 10.1, 10.15},        {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},     {"15m", 21.0, 21.45},        {"12m", 24.890, 24.99},
    {"10m", 28.0, 29.7},         {"8m", 40.0, 45.0},          {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},     {"4m", 70.0, 71.0},          {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},     {"70cm", 420.0, 450.0},      {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},    {"13cm", 2300.0, 2450.0},    {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},     {"3cm", 10000.0, 10500.0},   {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0},   {"4mm", 75500.0, 81000.0},   {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0}, {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
};

} // namespace

namespace AdifBands {

// No two bands share an edge (6m ends at 54.0, 5m starts at 54.000001), so at most one row matches
// and the table's order does not matter.
std::optional<QLatin1StringView> Holding(double mhz) {
    for (const Band& band : kBands) {
        if (mhz >= band.Lower && mhz <= band.Upper)
            return QLatin1StringView(band.Name);
    }
    return std::nullopt;
}

QLatin1StringView Named(QLatin1StringView name) {
    for (const Band& band : kBands) {
        if (name.compare(QLatin1StringView(band.Name), Qt::CaseInsensitive) == 0)
            return QLatin1StringView(band.Name);
    }
    return {};
}

// Relies on no row having an empty name, since an empty view is how Named says there is no match.
bool IsBand(QLatin1StringView name) {
    return !Named(name).isEmpty();
}

std::optional<double> LowerEdgeOf(QStringView name) {
    for (const Band& band : kBands) {
        if (name.compare(QLatin1StringView(band.Name), Qt::CaseInsensitive) == 0)
            return band.Lower;
    }
    return std::nullopt;
}

std::optional<double> BandOnlyMhz(QStringView name) {
    const std::optional<double> lower = LowerEdgeOf(name);
    if (!lower)
        return std::nullopt;
    // Rounds up in kHz: 2190m starts at 135.7 kHz, which gives 136 and so 0.136 MHz. The small
    // subtraction keeps an edge already on a whole kHz from being pushed one higher when the
    // product lands a hair above it, as 472.0000000001 would go to 473.
    return std::ceil(*lower * 1000.0 - 1e-6) / 1000.0;
}

} // namespace AdifBands
