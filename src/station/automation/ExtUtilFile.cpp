#include "station/automation/ExtUtilFile.h"

#include "platform/SaveFileCommit.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// UTF-8 of at most 255 bytes, never ending inside a character.
QByteArray CutUtf8(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= ExtUtilFile::FieldSize - 1)
        return bytes;
    int end = ExtUtilFile::FieldSize - 1;
    while (end > 0 && (quint8(bytes[end]) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

void PutField(QByteArray& record, int offset, const QString& text) {
    const QByteArray bytes = CutUtf8(text);
    record[offset] = char(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + offset + 1);
}

QString TakeField(const QByteArray& record, int offset) {
    const int length = quint8(record[offset]);
    return TextCodec::Decode(record.mid(offset + 1, length)).text;
}

} // namespace

namespace ExtUtilFile {

QByteArray Encode(const ExtUtilRecord& record) {
    QByteArray bytes(RecordSize, '\0');
    PutField(bytes, 0, record.Title);
    PutField(bytes, FieldSize, record.Path);
    PutField(bytes, 2 * FieldSize, record.Folder);
    bytes[3 * FieldSize] = record.AutoStart ? 1 : 0;
    return bytes;
}

QList<ExtUtilRecord> Read(const QString& path) {
    QList<ExtUtilRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (;;) {
        const QByteArray bytes = file.read(RecordSize);
        if (bytes.size() < RecordSize)
            return records;
        records << ExtUtilRecord{TakeField(bytes, 0), TakeField(bytes, FieldSize), TakeField(bytes, 2 * FieldSize),
                                 bytes[3 * FieldSize] != 0};
    }
}

bool Write(const QString& path, const QList<ExtUtilRecord>& records, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = CannotWriteText(path, file.errorString());
        return false;
    }
    for (const ExtUtilRecord& record : records)
        file.write(Encode(record));
    return CommitSaveFile(file, error);
}

QString Kept(const QString& text) {
    return QString::fromUtf8(CutUtf8(text));
}

QString FolderOf(const QString& programPath) {
    const QString folder = QFileInfo(programPath).path();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace ExtUtilFile
