#pragma once

#include <QColor>

// The text colour for a background: the preferred one while it stands out
// well enough (a contrast ratio of 4.5 by the WCAG's relative luminance),
// else black or white, whichever stands out more. An invalid preferred
// colour means no preference.
QColor ReadableTextColor(const QColor& background, const QColor& preferred = QColor());
