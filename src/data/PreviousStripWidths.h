#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Column widths of the previous-contact strip (seven columns: count, date,
// time, band, mode, name, QTH) sized to the current previous contact.
class PreviousStripWidths {
public:
    using Measure = std::function<int(const QString& text)>; // pixel width in the strip's bold font

    static constexpr int Padding = 10;
    static constexpr int ColumnCount = 7;

    // texts: the seven texts of the contact, or empty when it has no date; then
    // the first six columns keep their widths (-1 in the result). The last
    // column takes what the first six leave of windowWidth.
    static QList<int> Compute(const QStringList& texts, const Measure& measure, int windowWidth);
};
