#include "digimode/WaterfallPalette.h"

#include <algorithm>
#include <cmath>

QColor ColorRefToColor(int colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

WaterfallPalette::WaterfallPalette() { SetDefault(); }

void WaterfallPalette::SetDefault()
{
    WaterLevel = {10, 60, 134, 192, 220, 240};
    WaterColor.fill(0);
    // Blue, cyan, yellow, orange, red.
    WaterColor[1] = 0xFF0000;
    WaterColor[6] = 0xFFFF00;
    WaterColor[7] = 0xFFFF;
    WaterColor[8] = 33023;
    WaterColor[9] = 255;
    WaterColor[10] = 255;
    WaterColor[11] = 255;
}

QColor WaterfallPalette::ColourOf(int level) const
{
    // Colour bands from the lowest threshold up: 1, 6, 7, 8, 9, 10.
    static constexpr int kBand[6] = {1, 6, 7, 8, 9, 10};
    int band = -1;
    for (int i = 0; i < 6; ++i)
        if (level >= WaterLevel[i])
            band = i;
    if (band < 0)
        return ColorRefToColor(WaterColor[0]);
    if (band == 5)
        return ColorRefToColor(WaterColor[11]);
    // Between two thresholds the colour runs from one band's to the next's.
    const QColor a = ColorRefToColor(WaterColor[kBand[band]]);
    const QColor b = ColorRefToColor(WaterColor[band + 1 < 6 ? kBand[band + 1] : 11]);
    const double t = double(level - WaterLevel[band]) / std::max(1, WaterLevel[band + 1] - WaterLevel[band]);
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}
