#include "widgets/ReadableTextColor.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor ReadableTextColor(const QColor& background, const QColor& preferred) {
    if (preferred.isValid() && Contrast(background, preferred) >= 4.5)
        return preferred;
    return Contrast(background, Qt::black) >= Contrast(background, Qt::white) ? QColor(Qt::black)
                                                                             : QColor(Qt::white);
}
