#include "core/AutoupdateFile.h"

#include "core/RecordFile.h"
#include "core/ShortStringField.h"

#include <QDir>

QString TAutoupdateFileRecord::LocalPath() const {
    QString folder = Location;
    folder.replace('\\', '/');
    QString name = FileName;
    name.replace('\\', '/');
    return QDir::cleanPath(folder + '/' + name);
}

namespace AutoupdateFile {

namespace {

constexpr int UrlOffset = 0;
constexpr int LocationOffset = 256;
constexpr int FileNameOffset = 512;
constexpr int LastModifiedOffset = 768;
constexpr int AutoLoadOffset = 1024;

} // namespace

QByteArray EncodeRecord(const TAutoupdateFileRecord& record) {
    QByteArray bytes(RecordSize, '\0');
    ShortStringField::Put(bytes.data() + UrlOffset, record.Url, TextCapacity);
    ShortStringField::Put(bytes.data() + LocationOffset, record.Location, TextCapacity);
    ShortStringField::Put(bytes.data() + FileNameOffset, record.FileName, TextCapacity);
    ShortStringField::Put(bytes.data() + LastModifiedOffset, record.LastModified, TextCapacity);
    bytes[AutoLoadOffset] = record.AutoLoad ? 1 : 0;
    return bytes;
}

TAutoupdateFileRecord DecodeRecord(QByteArrayView record) {
    TAutoupdateFileRecord result;
    result.Url = ShortStringField::Get(record.data() + UrlOffset, TextCapacity);
    result.Location = ShortStringField::Get(record.data() + LocationOffset, TextCapacity);
    result.FileName = ShortStringField::Get(record.data() + FileNameOffset, TextCapacity);
    result.LastModified = ShortStringField::Get(record.data() + LastModifiedOffset, TextCapacity);
    result.AutoLoad = record[AutoLoadOffset] != 0;
    return result;
}

bool Read(const QString& path, QList<TAutoupdateFileRecord>& records, QString* error) {
    return RecordFile::ReadList(path, RecordSize, records, DecodeRecord, error);
}

bool Write(const QString& path, const QList<TAutoupdateFileRecord>& records, QString* error) {
    return RecordFile::WriteList(path, records, EncodeRecord, error);
}

} // namespace AutoupdateFile
