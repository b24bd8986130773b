/*
 * Computes the button rectangles of a macro row separately from the widgets, then applies them in
 * child order.
 */
#include "digimode/window/MacroRowLayout.h"

#include <QAbstractButton>
#include <QWidget>

namespace MacroRowLayout {

std::vector<QRect> Place(int rowWidth, int rowHeight, int buttons) {
    std::vector<QRect> places;
    if (buttons <= 0 || rowWidth <= 0)
        return places;
    const int w = rowWidth / buttons;
    for (int j = 0; j < buttons; ++j)
        places.emplace_back(j * w + (j > 2 ? 4 : 0), 0, w, rowHeight + 1);
    // The last button takes up the division remainder less the gap: width 805 with 8 buttons gives
    // w = 100, and the last runs from 704 for 101 pixels.
    places.back().setWidth(rowWidth + w - buttons * w - 4);
    return places;
}

void Arrange(QWidget& row) {
    // Buttons nested deeper are not found, while hidden direct children still take a place.
    const QList<QAbstractButton*> buttons = row.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    const std::vector<QRect> places = Place(row.width(), row.height(), int(buttons.size()));
    for (std::size_t j = 0; j < places.size(); ++j)
        buttons[int(j)]->setGeometry(places[j]);
}

} // namespace MacroRowLayout
