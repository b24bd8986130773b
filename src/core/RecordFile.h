#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// Binary files of fixed-size records without a header.
namespace RecordFile {

// The first `maxBytes` bytes of the file; false with error when it cannot be read.
bool ReadStart(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error = nullptr);
// Hands each whole record of `recordSize` bytes to `take`, in file order; a
// part-record at the end is ignored. False with error when the file cannot be
// opened or read; the records before a read error have been handed on.
bool ReadRecords(const QString& path, int recordSize, const std::function<void(QByteArrayView)>& take,
                 QString* error = nullptr);
// Writes the bytes; the old file is replaced only once the new one is complete.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The whole records of the file, decoded in file order; a part-record at the
// end is ignored. On a read error, records holds those before it.
template <class Record, class Decode>
bool ReadList(const QString& path, int recordSize, QList<Record>& records, Decode decode,
              QString* error = nullptr) {
    records.clear();
    return ReadRecords(
        path, recordSize, [&](QByteArrayView record) { records.append(decode(record)); }, error);
}

// The records encoded one after the other; an empty list gives an empty file.
template <class Record, class Encode>
bool WriteList(const QString& path, const QList<Record>& records, Encode encode, QString* error = nullptr) {
    QByteArray bytes;
    for (const Record& record : records)
        bytes += encode(record);
    return Write(path, bytes, error);
}

} // namespace RecordFile
