#pragma once

#include <QLatin1StringView>
#include <QString>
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

// What a file writes for a logged frequency text ("14.074", "18" for 17 m).
struct Reading {
    // ADIF's name of the band ("17m"); empty when the text lies on no band.
    QLatin1StringView Band;
    // The frequency in MHz, only where it lies inside Band, or on no band at
    // all (11.2 MHz) so that it is not lost; empty otherwise.
    QString Mhz;
};

// The band whose edges hold the frequency, or else the band of the band
// table that names it, where ADIF knows that band: a name made up for a
// frequency outside every band ("27m" for 11 MHz) is no ADIF band.
// Uses the program's band table: user-interface thread only.
Reading Read(const QString& frequencyText);
// The same for a QSO: where its frequency names no band, the band of its
// band number (DigiBand, in MHz; 0 for none).
Reading Read(const QString& frequencyText, double digiBand);

// The lower edge in MHz of the band so named ("630m": 0.472), letter case
// ignored; nothing for a name that is no ADIF band.
std::optional<double> LowerEdgeOf(QStringView name);

} // namespace AdifBands
