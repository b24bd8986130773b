#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <memory>

// A table of an old desktop database read record by record, the stand-in for
// the database engine old call-book and manager files were read through.
// Texts come back with their padding removed and decoded from the code page
// the caller names (such as "IBM866" for DOS Cyrillic). Records the file
// marks deleted, or cannot give, are reported so the reader can skip them.
class TableFile {
public:
    virtual ~TableFile() = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Opens the file for reading; on failure ErrorString() tells why.
    virtual bool Open(const QString& path, const QByteArray& codePage) = 0;
    virtual bool IsOpen() const = 0;
    // The code page the table declares, as a codec name; empty when it declares none.
    virtual QByteArray DeclaredCodePage() const = 0;
    QString ErrorString() const { return error_; }
    // The code page later texts are decoded from.
    void SetCodePage(const QByteArray& codePage) { codePage_ = codePage; }

    virtual int RecordCount() const = 0;
    // Index of the field of that name (ignoring letter case), or -1.
    virtual int FieldIndex(const QString& name) const = 0;
    virtual bool IsDeleted(int record) const = 0;
    // The text of a field; empty for a field of -1 or a record out of range.
    virtual QString Text(int record, int field) const = 0;

    // The codec name of a code page number ("866" -> "IBM866", "1251" -> "windows-1251").
    static QByteArray CodePageNamed(int number);

protected:
    TableFile() = default;
    // Raw bytes of a text field decoded from the code page, trailing blanks removed.
    QString Decode(const QByteArray& bytes) const;

    QString error_;
    QByteArray codePage_;

private:
    // Made once per code page: a decoder is costly to make for every field.
    mutable QStringDecoder decoder_;
    mutable QByteArray decoderCodePage_;
};
