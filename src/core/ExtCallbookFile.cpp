#include "core/ExtCallbookFile.h"

#include "core/RecordFile.h"
#include "core/ShortStringField.h"

namespace ExtCallbookFile {

namespace {

constexpr int TitleOffset = 0;
constexpr int PathOffset = 256;

} // namespace

QByteArray EncodeRecord(const TExtCallbookRecord& record) {
    QByteArray bytes(RecordSize, '\0');
    ShortStringField::Put(bytes.data() + TitleOffset, record.Title, TextCapacity);
    ShortStringField::Put(bytes.data() + PathOffset, record.Path, TextCapacity);
    return bytes;
}

TExtCallbookRecord DecodeRecord(QByteArrayView record) {
    return {ShortStringField::Get(record.data() + TitleOffset, TextCapacity),
            ShortStringField::Get(record.data() + PathOffset, TextCapacity)};
}

bool Read(const QString& path, QList<TExtCallbookRecord>& records, QString* error) {
    return RecordFile::ReadList(path, RecordSize, records, DecodeRecord, error);
}

bool Write(const QString& path, const QList<TExtCallbookRecord>& records, QString* error) {
    return RecordFile::WriteList(path, records, EncodeRecord, error);
}

} // namespace ExtCallbookFile
