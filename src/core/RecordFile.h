#pragma once

#include <QByteArray>
#include <QString>

// Binary files of fixed-size records without a header.
namespace RecordFile {

// The first `maxBytes` bytes of the file; false with error when it cannot be read.
bool ReadStart(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error = nullptr);
// Writes the bytes; the old file is replaced only once the new one is complete.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace RecordFile
