#pragma once

#include "reference/AdoXmlTable.h"

#include <QString>
#include <QVariant>

// The three tables that identify call signs, as the editor knows them.
enum class ReferenceTableKind { Country, UniqueCalls, Province };

// The editor's copy of one reference table file: the values as the file holds
// them (a DXCC prefix keeps its "[...]" spelling and ids stay as written),
// apart from the cleaned copy the look-up lists make when they load. Saving
// writes the file and reloads that table's look-up list only. The copy knows
// which state of the data folder's file it was read from: a file replaced
// since (a download) is never overwritten with the older copy.
class ReferenceTableFile {
public:
    explicit ReferenceTableFile(ReferenceTableKind kind);

    ReferenceTableKind Kind() const { return kind_; }
    // "db\\CountryDataEx.xml", "db\\UniqueCalls.xml", "db\\Province.xml".
    static QString DataFileName(ReferenceTableKind kind);
    // "db\\CountryDataExSchema.xml" and so on: an empty table naming the columns a save writes.
    static QString SchemaFileName(ReferenceTableKind kind);

    // Reads the data folder's file, else the shipped copy. A table that is in
    // neither place starts empty with the table's own columns.
    bool Load(QString* error = nullptr);
    // Reads one file, as Load does for the data folder's copy.
    bool LoadFrom(const QString& path, QString* error = nullptr);

    const AdoXmlTable& Table() const { return table_; }
    int RowCount() const { return table_.RowCount(); }
    // A column's value; null for a column the file does not hold.
    QVariant Value(int row, const QString& column) const;
    QString Text(int row, const QString& column) const { return Value(row, column).toString(); }
    // Sets a column's value; false for a column the file does not hold.
    bool SetValue(int row, const QString& column, const QVariant& value);
    // Inserts an empty row before `row` (appends when row is RowCount()); returns its index.
    int InsertRow(int row);
    void RemoveRow(int row);

    // Writes the table to path. When the schema file exists its columns, in
    // its order, are written, each filled from the column of the same name
    // (null where this table has none); otherwise the table as it stands. The
    // old file is replaced only once the new one is complete.
    bool WriteTo(const QString& path, const QString& schemaPath, QString* error = nullptr) const;
    // WriteTo the data folder's file with its schema file, then reloads this
    // table's look-up list from it. False, with error, when either step fails
    // or when the file was replaced since this copy was read (FileChanged):
    // the file then stays as it is.
    bool Save(QString* error = nullptr);
    // Whether the data folder's file is no longer the one Load read or Save wrote.
    bool FileChanged() const;

private:
    // What tells one state of a file from another: it is replaced by a
    // rename (a new inode) or written in place (a new time or size).
    struct FileStamp {
        bool Exists = false;
        quint64 Inode = 0;
        qint64 Size = 0;
        qint64 ModifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const QString& path);
    QString DataPath() const;

    ReferenceTableKind kind_;
    AdoXmlTable table_;
    FileStamp stamp_;
};

// Reloads one table's look-up list from its file in the data folder.
bool ReloadReferenceTable(ReferenceTableKind kind, QString* error = nullptr);
