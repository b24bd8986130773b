#pragma once

#include <QLatin1StringView>
#include <QString>

// What a file writes for a logged frequency text ("14.074", "18" for 17 m).
struct AdifBandReading {
    // ADIF's name of the band ("17m"); empty when the text lies on no band.
    QLatin1StringView Band;
    // The frequency in MHz, only where it lies inside Band, or on no band at
    // all (11.2 MHz) so that it is not lost; empty otherwise, and for the
    // band's own figure ("7", "0.472"), which names a contact known by its
    // band alone.
    QString Mhz;

    // The band whose edges hold the frequency, or else the band of the band
    // table that names it, where ADIF knows that band: a name made up for a
    // frequency outside every band ("27m" for 11 MHz) is no ADIF band.
    // Uses the program's band table: user-interface thread only.
    static AdifBandReading Of(const QString& frequencyText);
    // The same for a QSO: where its frequency names no band, the band of its
    // band number (DigiBand, in MHz; 0 for none).
    static AdifBandReading Of(const QString& frequencyText, double digiBand);
};
