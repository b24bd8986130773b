/*
 * Gives the first six columns their measured text plus Padding and the last one the rest: six
 * texts of 40 pixels in a window of 500 use 300 and leave 200.
 */
#include "data/PreviousStripWidths.h"

QList<int> PreviousStripWidths::Compute(const QStringList& texts, const Measure& measure, int windowWidth) {
    QList<int> widths(ColumnCount, -1);
    int used = 0;
    if (texts.size() >= ColumnCount) {
        for (int column = 0; column < ColumnCount; ++column) {
            widths[column] = measure(texts[column]) + Padding;
            if (column < ColumnCount - 1)
                used += widths[column];
        }
    }
    // With too few texts used is still 0, so the last column gets the full windowWidth.
    widths[ColumnCount - 1] = windowWidth - used;
    return widths;
}
