#include "logbook/formats/text/TextColumnTemplate.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr int kFormatOffset = 21;
constexpr int kFromOffset = 42;
constexpr int kLengthOffset = 46;

void PutText(char* at, const QString& text) {
    QByteArray bytes = TextCodec::Encode(text.left(TextColumnTemplate::TextSize), TextCodec::Form::CodePage);
    bytes.truncate(TextColumnTemplate::TextSize);
    at[0] = char(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), at + 1);
}

QString TakeText(const char* at) {
    const int length = std::min<int>(quint8(at[0]), TextColumnTemplate::TextSize);
    return TextCodec::DecodeCodePage(QByteArrayView(at + 1, length));
}

} // namespace

QByteArray TextColumnTemplate::Encode(const QList<TextColumn>& columns) {
    QByteArray bytes;
    for (const TextColumn& column : columns) {
        if (column.TypeRec.isEmpty())
            continue;
        QByteArray record(RecordSize, '\0');
        PutText(record.data(), column.TypeRec);
        PutText(record.data() + kFormatOffset, column.FormatRec);
        qToLittleEndian<qint32>(column.FromPos, record.data() + kFromOffset);
        qToLittleEndian<qint32>(column.ToPos, record.data() + kLengthOffset);
        bytes += record;
    }
    return bytes;
}

QList<TextColumn> TextColumnTemplate::Decode(const QByteArray& bytes) {
    QList<TextColumn> columns;
    for (qsizetype at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        const char* record = bytes.constData() + at;
        columns.append({TakeText(record), TakeText(record + kFormatOffset),
                        qFromLittleEndian<qint32>(record + kFromOffset),
                        qFromLittleEndian<qint32>(record + kLengthOffset)});
    }
    return columns;
}

QList<TextColumn> TextColumnTemplate::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Decode(file.readAll());
}

bool TextColumnTemplate::Save(const QString& path, const QList<TextColumn>& columns, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Encode(columns)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
