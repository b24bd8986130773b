/*
 * Compares the texts of a log row with the schema's column widths, to refuse, cut or report them.
 * The widths sit in one array, built on first use and shared by all methods, whose positions
 * follow the visiting order of QsoRecordColumns::ForEach. Each visitor therefore has to count
 * every column, text or not.
 */
#include "data/log/QsoColumnWidths.h"

#include "data/log/QsoRecordColumns.h"
#include "data/schema/ColumnWidth.h"
#include "data/schema/DatabaseSchema.h"

#include <array>

namespace {

// Sized by QsoRecordColumns::Count, which must match the number of columns ForEach visits, or the
// index runs past the end.
struct Widths {
    std::array<int, QsoRecordColumns::Count> Of{};
};

// The widths in the order of QsoRecordColumns, read once; 0 for columns without one.
const Widths& ColumnWidths() {
    static const Widths widths = [] {
        Widths result;
        const DatabaseSchema::Table table = DatabaseSchema::LogTable(QStringLiteral("Log"));
        // The probe's values are never used; ForEach just needs a record to walk.
        QsoRecord probe;
        int i = 0;
        QsoRecordColumns::ForEach(probe, [&](const char* name, auto&) {
            const DatabaseSchema::Column* column = table.FindColumn(QString::fromLatin1(name));
            result.Of[i++] = column ? column->Width : 0;
        });
        return result;
    }();
    return widths;
}

} // namespace

void QsoColumnWidths::Check(const QsoRecord& qso) {
    int i = 0;
    const Widths& widths = ColumnWidths();
    QsoRecordColumns::ForEach(qso, [&i, &widths](const char* name, const auto& field) {
        if constexpr (QsoRecordColumns::Is<decltype(field), QString>) {
            // Testing the size first means the column name is turned into a QString only for a
            // text that is too long.
            if (widths.Of[i] > 0 && field.size() > widths.Of[i])
                ColumnWidth::Check(QString::fromLatin1(name), field, widths.Of[i]);
        }
        // Stands outside the type test so that dates and numbers also move the index on.
        ++i;
    });
}

int QsoColumnWidths::WidthOf(const char* column) {
    int i = 0;
    int width = 0;
    const Widths& widths = ColumnWidths();
    const QsoRecord probe;
    QsoRecordColumns::ForEach(probe, [&](const char* name, const auto&) {
        if (qstrcmp(name, column) == 0)
            width = widths.Of[i];
        ++i;
    });
    return width;
}

QStringList QsoColumnWidths::CutToFit(QsoRecord& qso) {
    QStringList cut;
    int i = 0;
    const Widths& widths = ColumnWidths();
    QsoRecordColumns::ForEach(qso, [&](const char* name, auto& field) {
        // The index advances here because the visitor may return early below.
        const int width = widths.Of[i++];
        if constexpr (QsoRecordColumns::Is<decltype(field), QString>) {
            if (width <= 0 || field.size() <= width)
                return;
            cut << QString::fromLatin1(name);
            // Sizes count UTF-16 units. At width 20, a high surrogate at index 19 would lose its
            // partner, so the text is cut to 19.
            field.truncate(field.at(width - 1).isHighSurrogate() ? width - 1 : width);
        }
    });
    return cut;
}
