#pragma once

#include <QMessageBox>
#include <QString>

// A message box that stays on the screen whatever its text: a text of more
// lines than fit is cut after its first lines, and the whole text goes into
// the box's details, a scrollable field.
namespace LongMessageBox {

inline constexpr int ShownLines = 15;

struct Parts {
    QString Shown;   // the box's text
    QString Details; // empty when the whole text is shown
};
Parts Split(const QString& text, int shownLines = ShownLines);

// Fills the box with the text, cut when it is long.
void SetText(QMessageBox& box, const QString& text);

} // namespace LongMessageBox
