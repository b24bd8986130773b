#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;

// Writes rows of a table model to a spreadsheet file (.xlsx, a zip of XML
// parts): a bold first row of the column titles, then one row per chosen model
// row. Numbers stay numbers, dates and times become spreadsheet dates, the rest
// is text. The sheet is streamed into the archive row by row, so a log of a
// million contacts exports in constant memory.
class XlsxTableWriter {
public:
    // A sheet holds at most 1,048,576 rows, the title row included.
    static constexpr int kMaxDataRows = 1048575;
    static constexpr int kMaxColumns = 16384;
    // The longest text a cell holds; longer texts are cut there.
    static constexpr int kMaxCellText = 32767;

    explicit XlsxTableWriter(const QAbstractItemModel& model);

    // A form around the table: a bold title over the whole width followed by
    // blank merged rows, a boxed header, columns kept as text, and a bold total
    // line under the rows (its first two cells merged) closed by a merged blank row.
    struct Form {
        QString title;
        int blankRowsAfterTitle = 0;
        bool boxedHeader = false;
        QList<int> textColumns; // positions among the written columns
        QString total;          // no total line when empty
    };

    // Model columns in the order to write; all columns in model order when never set.
    void SetColumns(const QList<int>& columns) { columns_ = columns; }
    void SetForm(const Form& form) { form_ = form; }

    // Writes the given model rows in the given order. On failure the reason is in
    // LastError(), an older file of that name is left as it was and no partial
    // file stays behind.
    bool Write(const QString& fileName, const QList<int>& rows);
    QString LastError() const { return lastError_; }

    // "A", "B", ..., "Z", "AA", ... for columns counted from 0.
    static QString ColumnName(int column);

private:
    QList<int> Columns() const;

    const QAbstractItemModel& model_;
    QList<int> columns_;
    Form form_;
    QString lastError_;
};
