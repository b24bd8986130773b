#include "widgets/LongMessageBox.h"

#include <QStringList>

namespace LongMessageBox {

Parts Split(const QString& text, int shownLines) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= shownLines)
        return {text, {}};
    return {lines.mid(0, shownLines).join(QLatin1Char('\n')) +
                QStringLiteral("\n...\n(%1 more lines: Show Details)").arg(lines.size() - shownLines),
            text};
}

void SetText(QMessageBox& box, const QString& text) {
    const Parts parts = Split(text);
    box.setText(parts.Shown);
    box.setDetailedText(parts.Details);
}

} // namespace LongMessageBox
