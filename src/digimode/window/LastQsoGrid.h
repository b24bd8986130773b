#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The last-contact line of the digital-mode window: the first of the main
// window's last-QSO lines (call, band, mode, date, time, both reports, name
// and QTH, each ended by "|"), one field a column. Each column is as wide as
// its text; the QTH takes what the window leaves.
class LastQsoGrid {
public:
    static constexpr int kColumns = 10;
    static constexpr int kPadding = 10;

    using Measure = std::function<int(const QString& text)>; // pixel width in the window's font

    // The ten cell texts of the first line; empty cells without one.
    static QStringList Cells(const QStringList& lines);
    // Columns 0..8 by their trimmed fields, 9 hidden; column 8 takes the rest of windowWidth.
    static QList<int> ColumnWidths(const QStringList& lines, const Measure& measure, int windowWidth);

    // A double-click takes the last contact back into the entry panel.
    struct EntryFields {
        QString Calling;
        QString Reportsent;
        QString Reportrcvd;
        QString Name;
        QString QTH;
    };
    // Nothing without a line; missing fields are empty.
    static std::optional<EntryFields> ForEntry(const QStringList& lines);
};
