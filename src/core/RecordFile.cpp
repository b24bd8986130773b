#include "core/RecordFile.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>

namespace RecordFile {

bool ReadStart(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool ReadRecords(const QString& path, int recordSize, const std::function<void(QByteArrayView)>& take,
                 QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray record(recordSize, '\0');
    for (;;) {
        const qint64 got = file.read(record.data(), recordSize);
        if (got < 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        if (got < recordSize)
            return true;
        take(record);
    }
}

bool Write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    file.write(bytes);
    return CommitSaveFile(file, error);
}

} // namespace RecordFile
