#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One outside call-book database: a title and the full path of its file.
struct TExtCallbookRecord {
    QString Title;
    QString Path;

    bool operator==(const TExtCallbookRecord&) const = default;
};

// ExtCallbook.vaz: records of 512 bytes, no header; Title in bytes 0 to 255
// and Path in bytes 256 to 511, each a length byte and up to 255 bytes of
// code page 1251.
namespace ExtCallbookFile {

constexpr int RecordSize = 512;
constexpr int TextCapacity = 255;
constexpr char FileName[] = "ExtCallbook.vaz";

QByteArray EncodeRecord(const TExtCallbookRecord& record);
// record must hold RecordSize bytes.
TExtCallbookRecord DecodeRecord(QByteArrayView record);

// Reads the records in file order; a trailing part-record is ignored. On a
// read error, records holds what was read before it and false is returned.
bool Read(const QString& path, QList<TExtCallbookRecord>& records, QString* error = nullptr);

// The old file is replaced only once the new one is complete.
bool Write(const QString& path, const QList<TExtCallbookRecord>& records, QString* error = nullptr);

} // namespace ExtCallbookFile
