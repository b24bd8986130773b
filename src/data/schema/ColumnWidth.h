#pragma once

#include <QString>

// A text longer than its column's width is refused: a field never holds more
// than the width the schema declares. SQLite itself would store it, so the
// write paths check the widths.
class ColumnWidth {
public:
    // Throws DatabaseError naming the column when text has more than width
    // characters; a width of 0 (memo and non-text columns) has no limit.
    static void Check(const QString& column, const QString& text, int width);
};
