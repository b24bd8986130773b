#pragma once

#include <QColor>

// Colours are stored as Windows COLORREF integers, 0x00BBGGRR (255 is red,
// 16711680 is blue). Every conversion goes through these two helpers.
QColor ColorFromColorRef(int colorRef);
int ColorRefFromColor(const QColor& color);
