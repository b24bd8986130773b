#include "core/AntennaTable.h"

#include "core/RecordFile.h"
#include "core/ShortStringField.h"

#include <QFile>
#include <QtEndian>

TAntennaTable::TAntennaTable() {
    for (int n = 0; n < RowCount; ++n)
        rows_[n] = {n, QStringLiteral("Antena %1").arg(n + 1),
                    QStringLiteral("D%1 (pin%2)").arg(n).arg(n + 2)};
}

TAntennaTable& ProgramAntennaTable() {
    static TAntennaTable table;
    return table;
}

namespace AntennaTableFile {

namespace {
constexpr int PinOffset = 0;
constexpr int NameOffset = 4;
constexpr int PinTextOffset = 105;
} // namespace

QByteArray EncodeRecord(const TAntennaRecord& row) {
    QByteArray record(RecordSize, '\0');
    qToLittleEndian(row.Pin, record.data() + PinOffset);
    ShortStringField::Put(record.data() + NameOffset, row.Name, NameCapacity);
    ShortStringField::Put(record.data() + PinTextOffset, row.PinText, PinTextCapacity);
    return record;
}

TAntennaRecord DecodeRecord(QByteArrayView record) {
    const char* data = record.data();
    return {qFromLittleEndian<qint32>(data + PinOffset),
            ShortStringField::Get(data + NameOffset, NameCapacity),
            ShortStringField::Get(data + PinTextOffset, PinTextCapacity)};
}

QByteArray Encode(const TAntennaTable& table) {
    QByteArray bytes;
    for (const TAntennaRecord& row : table.Rows())
        bytes += EncodeRecord(row);
    return bytes;
}

bool Read(const QString& path, TAntennaTable& table, QString* error) {
    QByteArray bytes;
    if (!RecordFile::ReadStart(path, qint64(RecordSize) * TAntennaTable::RowCount, bytes, error))
        return false;
    const int records = static_cast<int>(bytes.size() / RecordSize);
    for (int i = 0; i < records; ++i)
        table.Row(i) = DecodeRecord(QByteArrayView(bytes).sliced(qsizetype(i) * RecordSize, RecordSize));
    return true;
}

bool Write(const QString& path, const TAntennaTable& table, QString* error) {
    return RecordFile::Write(path, Encode(table), error);
}

bool Load(const QString& path, TAntennaTable& table, QString* error) {
    if (QFile::exists(path))
        return Read(path, table, error);
    return Write(path, table, error);
}

} // namespace AntennaTableFile
