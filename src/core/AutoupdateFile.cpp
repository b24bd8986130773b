#include "core/AutoupdateFile.h"

#include "platform/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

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
constexpr char CodePage[] = "windows-1251";

void PutText(char* at, const QString& text) {
    QStringEncoder encoder(CodePage);
    const QByteArray bytes = encoder(text);
    const int length = static_cast<int>(std::min<qsizetype>(bytes.size(), TextCapacity));
    at[0] = static_cast<char>(length);
    std::memcpy(at + 1, bytes.constData(), static_cast<size_t>(length));
}

QString GetText(const char* at) {
    const int length = static_cast<unsigned char>(at[0]);
    QStringDecoder decoder(CodePage);
    return decoder(QByteArrayView(at + 1, length));
}

} // namespace

QByteArray EncodeRecord(const TAutoupdateFileRecord& record) {
    QByteArray bytes(RecordSize, '\0');
    PutText(bytes.data() + UrlOffset, record.Url);
    PutText(bytes.data() + LocationOffset, record.Location);
    PutText(bytes.data() + FileNameOffset, record.FileName);
    PutText(bytes.data() + LastModifiedOffset, record.LastModified);
    bytes[AutoLoadOffset] = record.AutoLoad ? 1 : 0;
    return bytes;
}

TAutoupdateFileRecord DecodeRecord(QByteArrayView record) {
    TAutoupdateFileRecord result;
    result.Url = GetText(record.data() + UrlOffset);
    result.Location = GetText(record.data() + LocationOffset);
    result.FileName = GetText(record.data() + FileNameOffset);
    result.LastModified = GetText(record.data() + LastModifiedOffset);
    result.AutoLoad = record[AutoLoadOffset] != 0;
    return result;
}

bool Read(const QString& path, QList<TAutoupdateFileRecord>& records, QString* error) {
    records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray record(RecordSize, '\0');
    while (file.read(record.data(), RecordSize) == RecordSize)
        records.append(DecodeRecord(record));
    return true;
}

bool Write(const QString& path, const QList<TAutoupdateFileRecord>& records, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    for (const TAutoupdateFileRecord& record : records)
        file.write(EncodeRecord(record));
    return CommitSaveFile(file, error);
}

} // namespace AutoupdateFile
