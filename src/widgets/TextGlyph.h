#pragma once

#include <QIcon>
#include <QString>

// A small picture of a short text, for actions that show only their icon (an
// action inside a line edit shows nothing else).
QIcon TextGlyph(const QString& text, int width = 16, int height = 16);
