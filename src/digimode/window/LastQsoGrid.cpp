/*
 * Splits the stored last-contact line at its bars and serves the pieces as grid cells, column
 * widths and entry fields, with absent fields read as empty text.
 */
#include "digimode/window/LastQsoGrid.h"

#include <algorithm>

namespace {

QStringList LastQsoFields(const QString& line) {
    return line.split(QLatin1Char('|'));
}

} // namespace

QStringList LastQsoGrid::Cells(const QStringList& lines) {
    const QStringList fields = LastQsoFields(lines.value(0));
    QStringList cells;
    // value() returns an empty string past the end, so a short or absent line still fills all ten
    // cells.
    for (int c = 0; c < kColumns; ++c)
        cells << fields.value(c);
    return cells;
}

QList<int> LastQsoGrid::ColumnWidths(const QStringList& lines, const Measure& measure, int windowWidth) {
    // Several lines would be measured as one text, the way they are stored.
    const QStringList fields = LastQsoFields(lines.join(QLatin1Char('\n')));
    QList<int> widths;
    int used = 0;
    for (int c = 0; c < kColumns - 1; ++c) {
        int width = measure(fields.value(c).trimmed()) + kPadding;
        // The QTH column ignores its own text: with 400 pixels used of 640 it gets 240, and 0 when
        // the others already fill the window.
        if (c == kColumns - 2)
            width = std::max(0, windowWidth - used);
        widths << width;
        used += width;
    }
    widths << 0;
    return widths;
}

std::optional<LastQsoGrid::EntryFields> LastQsoGrid::ForEntry(const QStringList& lines) {
    if (lines.isEmpty() || lines.first().isEmpty())
        return std::nullopt;
    const QStringList fields = LastQsoFields(lines.first());
    // Skips band, mode, date and time, which are fields 1 to 4.
    return EntryFields{fields.value(0), fields.value(5), fields.value(6), fields.value(7), fields.value(8)};
}
