#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <vector>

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
    // One picture line: dB levels from fromHz to fromHz + spanHz across width
    // pixels, noiseDb mapped to level 0 and each dB above it to 255/60 steps.
    void DrawLine(QImage& image, int row, const std::vector<float>& db, double binHz, double fromHz, double spanHz,
                  double noiseDb) const;
};

// COLORREF 0x00BBGGRR to and from QColor.
QColor ColorRefToColor(int colorRef);
