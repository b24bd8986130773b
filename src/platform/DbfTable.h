#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A dBase table (.dbf) read record by record, the stand-in for the database
// engine old call-book and manager files were read through. Texts come back
// with dBase's padding blanks removed and decoded from the code page the
// caller names (such as "IBM866" for DOS Cyrillic). Deleted records are
// reported so the reader can skip them.
class DbfTable {
public:
    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Opens the file for reading; on failure ErrorString() tells why.
    bool Open(const QString& path, const QByteArray& codePage);
    bool IsOpen() const;
    // The code page the table declares (its .cpg file or the language
    // driver byte of its header), as a codec name; empty when it declares none.
    QByteArray DeclaredCodePage() const;
    QString ErrorString() const { return error_; }

    int RecordCount() const;
    // Index of the field of that name (ignoring letter case), or -1.
    int FieldIndex(const QString& name) const;
    bool IsDeleted(int record) const;
    // The text of a field; empty for a field of -1 or a record out of range.
    QString Text(int record, int field) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    QString error_;
};
