#include "core/BandTableFile.h"

#include "core/RecordFile.h"
#include "core/ShortStringField.h"

#include <QFile>
#include <QtEndian>

#include <bit>

namespace BandTableFile {

namespace {

constexpr int LowOffset = 0;
constexpr int HighOffset = 8;
constexpr int MhzOffset = 16;
constexpr int NameOffset = 27;
constexpr int KhzOffset = 38;
constexpr int StatisticOffset = 52;
constexpr int TelnetOffset = 56;
constexpr int ColorOffset = 60;
constexpr int AntennaOffset = 64;

void PutDouble(char* at, double value) {
    qToLittleEndian(std::bit_cast<quint64>(value), at);
}

double GetDouble(const char* at) {
    return std::bit_cast<double>(qFromLittleEndian<quint64>(at));
}

void PutInt(char* at, qint32 value) {
    qToLittleEndian(value, at);
}

qint32 GetInt(const char* at) {
    return qFromLittleEndian<qint32>(at);
}

void PutText(char* at, const QString& text) {
    ShortStringField::Put(at, text, TextCapacity);
}

QString GetText(const char* at) {
    return ShortStringField::Get(at, TextCapacity);
}

} // namespace

QByteArray EncodeRecord(const TBandRecord& row) {
    QByteArray record(RecordSize, '\0');
    char* data = record.data();
    PutDouble(data + LowOffset, row.LowMHz);
    PutDouble(data + HighOffset, row.HighMHz);
    PutText(data + MhzOffset, row.MhzText);
    PutText(data + NameOffset, row.BandName);
    PutText(data + KhzOffset, row.KhzText);
    PutInt(data + StatisticOffset, row.Statistic);
    PutInt(data + TelnetOffset, row.Telnet);
    PutInt(data + ColorOffset, row.Color);
    PutInt(data + AntennaOffset, row.Antenna);
    return record;
}

TBandRecord DecodeRecord(QByteArrayView record) {
    const char* data = record.data();
    TBandRecord row;
    row.LowMHz = GetDouble(data + LowOffset);
    row.HighMHz = GetDouble(data + HighOffset);
    row.MhzText = GetText(data + MhzOffset);
    row.BandName = GetText(data + NameOffset);
    row.KhzText = GetText(data + KhzOffset);
    row.Statistic = GetInt(data + StatisticOffset);
    row.Telnet = GetInt(data + TelnetOffset);
    row.Color = GetInt(data + ColorOffset);
    row.Antenna = GetInt(data + AntennaOffset);
    return row;
}

QByteArray Encode(const TBandTable& table) {
    QByteArray bytes;
    bytes.reserve(RecordSize * TBandTable::RowCount);
    for (const TBandRecord& row : table.Rows())
        bytes += EncodeRecord(row);
    return bytes;
}

bool Read(const QString& path, TBandTable& table, QString* error) {
    QByteArray bytes;
    if (!RecordFile::ReadStart(path, qint64(RecordSize) * TBandTable::RowCount, bytes, error))
        return false;
    const int records = static_cast<int>(bytes.size() / RecordSize);
    for (int i = 0; i < records; ++i)
        table.Row(i + 1) = DecodeRecord(QByteArrayView(bytes).sliced(qsizetype(i) * RecordSize, RecordSize));
    return true;
}

bool Write(const QString& path, const TBandTable& table, QString* error) {
    return RecordFile::Write(path, Encode(table), error);
}

bool Load(const QString& path, TBandTable& table, QString* error) {
    if (QFile::exists(path))
        return Read(path, table, error);
    return Write(path, table, error);
}

} // namespace BandTableFile
