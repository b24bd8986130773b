/*
 * Compares the length in UTF-16 units with the width: at width 8, 8 units pass and 9 throw.
 */
#include "data/schema/ColumnWidth.h"

#include "data/sql/DatabaseError.h"

void ColumnWidth::Check(const QString& column, const QString& text, int width) {
    if (width > 0 && text.size() > width)
        throw DatabaseError(QStringLiteral("The text of field \"%1\" is longer than %2 characters: \"%3\"")
                                .arg(column)
                                .arg(width)
                                .arg(text));
}
