#pragma once

#include <QString>

// Jet refused a row whose text was longer than its column; SQLite would keep
// it, so the write paths check the widths themselves.
class ColumnWidth {
public:
    // Throws DatabaseError naming the column when text has more than width
    // characters; a width of 0 (memo and non-text columns) has no limit.
    static void Check(const QString& column, const QString& text, int width);
};
