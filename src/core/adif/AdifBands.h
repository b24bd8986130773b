#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <optional>

// The bands of ADIF 3.1.4 with their edges: a FREQ outside every band puts
// a contact on no band for other programs, whatever BAND it carries.
namespace AdifBands {

// The band ("17m") whose edges hold the frequency in MHz, the edges
// included; nothing for a frequency between bands.
std::optional<QLatin1StringView> Holding(double mhz);

// Whether the name ("17m", "70CM") is one of ADIF's bands, letter case ignored.
bool IsBand(QLatin1StringView name);

// ADIF's spelling of a band name ("17m"), letter case ignored; empty for
// a name that is no ADIF band.
QLatin1StringView Named(QLatin1StringView name);

// The lower edge in MHz of the band so named ("630m": 0.472), letter case
// ignored; nothing for a name that is no ADIF band.
std::optional<double> LowerEdgeOf(QStringView name);

// Where a contact known only by that band stands when the band table has no
// row for it: the lower edge to the next whole kHz, so that it lies on the
// band ("560m": 0.501); nothing for a name that is no ADIF band.
std::optional<double> BandOnlyMhz(QStringView name);

} // namespace AdifBands
