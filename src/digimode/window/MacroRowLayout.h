#pragma once

#include <QRect>

#include <vector>

class QWidget;

// A row of macro buttons shares its width: equal buttons, a 4-pixel gap
// after the third, and the last button stretched so that a row of more than
// three ends at the row's right edge (three or fewer end 4 pixels before it).
namespace MacroRowLayout {

std::vector<QRect> Place(int rowWidth, int rowHeight, int buttons);
// The row's buttons (its button children in child order) put in place; a
// row without buttons or without width is left alone.
void Arrange(QWidget& row);

} // namespace MacroRowLayout
