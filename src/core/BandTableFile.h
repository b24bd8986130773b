#pragma once

#include "core/BandTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// BandsMapN.dat: the band table as 21 records of 72 bytes, no header, numbers
// little-endian, texts as a length byte and 10 bytes of code page 1251.
namespace BandTableFile {

constexpr int RecordSize = 72;
constexpr int TextCapacity = 10;

QByteArray EncodeRecord(const TBandRecord& row);
// record must hold RecordSize bytes.
TBandRecord DecodeRecord(QByteArrayView record);

QByteArray Encode(const TBandTable& table);

// Reads the records of the file into rows 1, 2, ... (at most 21); rows the
// file does not reach keep what they held. A trailing part-record is ignored.
bool Read(const QString& path, TBandTable& table, QString* error = nullptr);

// Writes all 21 rows; the old file is replaced only once the new one is complete.
bool Write(const QString& path, const TBandTable& table, QString* error = nullptr);

// Reads the file, or creates it from the table when it does not exist.
bool Load(const QString& path, TBandTable& table, QString* error = nullptr);

} // namespace BandTableFile
