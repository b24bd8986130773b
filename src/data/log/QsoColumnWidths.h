#pragma once

#include "core/QsoRecord.h"

#include <QStringList>

// The widths the schema gives the text columns of a log row. A text never
// goes into the log longer than its column: the write path refuses it, and an
// import that must keep every contact cuts it to fit and says so.
class QsoColumnWidths {
public:
    // Throws DatabaseError naming the first column whose text is too long.
    static void Check(const QsoRecord& qso);
    // Cuts every text longer than its column to the width, never inside a
    // character that takes two UTF-16 units; the columns cut, in table order.
    static QStringList CutToFit(QsoRecord& qso);
    // The width of a text column ("CallSign": 20); 0 for a column without one.
    static int WidthOf(const char* column);
};
