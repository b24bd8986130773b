#pragma once

#include <QFontMetrics>

#include <algorithm>

// The height a text view gives one line in this font. A font with a negative
// line gap (many OpenType fonts with CFF outlines) lays its lines out taller
// than its line spacing: a view sized by the spacing alone cannot hold a line.
inline int TextLineHeight(const QFontMetrics& metrics) {
    return std::max(metrics.height(), metrics.lineSpacing());
}
