#pragma once

#include "core/GeoPosition.h"

#include <QString>

// The DX position the info panel shows and the way to it from the station:
// the territory's position, or the centre of the locator in the locator
// field when it names a subsquare; distance and bearing of the short path,
// the bearing of the long path, and the texts of the panel.
class DxPosition {
public:
    struct View {
        GeoPosition Shown;
        double DistanceKm = 0.0;
        double AzimuthShort = 0.0;
        double AzimuthLong = 180.0;
        // The short-path bearing truncated to whole degrees, for the rotator.
        int DxAzimuth = 0;
    };

    // A grid text of fewer than six characters leaves the given position; a
    // longer one whose first six characters are no locator too.
    static GeoPosition ShownPosition(const GeoPosition& given, const QString& grid);
    static View Show(const GeoPosition& home, const GeoPosition& given, const QString& grid);

    // "55.75`N", "37.62`E": the size with two decimals and the side; an exact 0 is "0".
    static QString LatitudeText(double latitude);
    static QString LongitudeText(double longitude);
    // "6 336.07km": thousands set apart by a blank.
    static QString DistanceText(double km);
    // "298/118": the short and the long bearing in whole degrees.
    static QString AzimuthText(double shortPath, double longPath);
    // "[ Az 298/118]", for the map's mouse-over text.
    static QString AzimuthHint(double shortPath, double longPath);
};
