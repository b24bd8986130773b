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

    // Model columns in the order to write; all columns in model order when never set.
    void SetColumns(const QList<int>& columns) { columns_ = columns; }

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
    QString lastError_;
};
