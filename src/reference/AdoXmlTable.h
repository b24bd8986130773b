#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// Column kinds of the recordset files; the names follow the XML data types.
enum class AdoType { Int, Float, String, DateTime };

struct AdoColumn {
    QString Name;
    AdoType Type = AdoType::String;
    int MaxLength = 255; // strings only
    bool Long = false;   // memo column

    bool operator==(const AdoColumn&) const = default;
};

// A table in the XML persistence form of ADO recordsets: a schema of typed
// columns and rows whose values are attributes (an absent attribute is null).
// Values are held as QVariant: int, double, QString or QDate; null is invalid.
class AdoXmlTable {
public:
    AdoXmlTable() = default;
    explicit AdoXmlTable(QList<AdoColumn> columns);

    const QList<AdoColumn>& Columns() const { return columns_; }
    // Index of a column, compared without regard to case; -1 when missing.
    int ColumnIndex(const QString& name) const;

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const QVariant& Value(int row, int column) const { return rows_[row][column]; }
    void SetValue(int row, int column, const QVariant& value);
    // Appends an all-null row and returns its index.
    int AppendRow();
    // Inserts an all-null row before `row` (at the end when row is RowCount()).
    void InsertRow(int row);
    void RemoveRow(int row) { rows_.removeAt(row); }
    void ClearRows() { rows_.clear(); }

    // Reads a whole file; on failure returns false with a message in error.
    bool Read(const QString& path, QString* error = nullptr);
    bool ReadFromBytes(const QByteArray& xml, QString* error = nullptr);
    // Writes the table beside the old file and replaces it only on success.
    bool Write(const QString& path, QString* error = nullptr) const;
    QByteArray ToBytes() const;
    // The table in a binary form, for a cache that reads many times faster
    // than the XML; ReadBinary is false (and the table empty) when the bytes
    // are not one whole table.
    QByteArray ToBinary() const;
    bool ReadBinary(QByteArrayView bytes);

    bool operator==(const AdoXmlTable&) const = default;

private:
    QList<AdoColumn> columns_;
    QList<QList<QVariant>> rows_;
};
