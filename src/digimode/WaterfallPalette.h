#pragma once

#include <QColor>

#include <array>

// Spectrum levels into colours: six thresholds (0..255) and the colours
// between them, stored as COLORREF integers (0x00BBGGRR). A level below
// WaterLevel[0] is black; from WaterLevel[i] on it takes the colour band of i.
class WaterfallPalette {
public:
    WaterfallPalette();

    std::array<int, 6> WaterLevel;
    // Index 1 and 6..11 are the ones the window stores; 0 is the background.
    std::array<int, 12> WaterColor;

    void SetDefault();
    QColor ColourOf(int level) const;
};

// COLORREF 0x00BBGGRR to and from QColor.
QColor ColorRefToColor(int colorRef);
