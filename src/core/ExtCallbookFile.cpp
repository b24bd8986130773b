#include "core/ExtCallbookFile.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace ExtCallbookFile {

namespace {

constexpr int TitleOffset = 0;
constexpr int PathOffset = 256;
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

QByteArray EncodeRecord(const TExtCallbookRecord& record) {
    QByteArray bytes(RecordSize, '\0');
    PutText(bytes.data() + TitleOffset, record.Title);
    PutText(bytes.data() + PathOffset, record.Path);
    return bytes;
}

TExtCallbookRecord DecodeRecord(QByteArrayView record) {
    return {GetText(record.data() + TitleOffset), GetText(record.data() + PathOffset)};
}

bool Read(const QString& path, QList<TExtCallbookRecord>& records, QString* error) {
    records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray record(RecordSize, '\0');
    for (;;) {
        const qint64 got = file.read(record.data(), RecordSize);
        if (got < 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        if (got < RecordSize)
            return true;
        records.append(DecodeRecord(record));
    }
}

bool Write(const QString& path, const QList<TExtCallbookRecord>& records, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const TExtCallbookRecord& record : records)
        file.write(EncodeRecord(record));
    return CommitSaveFile(file, error);
}

} // namespace ExtCallbookFile
