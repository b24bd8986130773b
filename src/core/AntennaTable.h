#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>

// One antenna of the switch: the data line that selects it and its names.
struct TAntennaRecord {
    qint32 Pin = 0;  // data line 0..7
    QString Name;    // at most 100 characters
    QString PinText; // the line's label, at most 10 characters

    bool operator==(const TAntennaRecord&) const = default;
};

// The eight antennas of the switch, index 0..7; bands name one by index.
class TAntennaTable {
public:
    static constexpr int RowCount = 8;

    TAntennaTable(); // the built-in defaults
    const TAntennaRecord& Row(int index) const { return rows_.at(index); }
    TAntennaRecord& Row(int index) { return rows_.at(index); }
    const std::array<TAntennaRecord, RowCount>& Rows() const { return rows_; }

private:
    std::array<TAntennaRecord, RowCount> rows_;
};

// The run-wide antenna table, read and written with the band table.
TAntennaTable& ProgramAntennaTable();

// AntenaMap.dat: the 8 records of 116 bytes one after another, no header.
namespace AntennaTableFile {

constexpr int RecordSize = 116;
constexpr int NameCapacity = 100;
constexpr int PinTextCapacity = 10;

QByteArray EncodeRecord(const TAntennaRecord& row);
// record must hold RecordSize bytes.
TAntennaRecord DecodeRecord(QByteArrayView record);
QByteArray Encode(const TAntennaTable& table);

// Reads at most 8 records into rows 0, 1, ...; a trailing part-record is ignored.
bool Read(const QString& path, TAntennaTable& table, QString* error = nullptr);
// Writes all 8 records; the old file is replaced only once the new one is complete.
bool Write(const QString& path, const TAntennaTable& table, QString* error = nullptr);
// Reads the file, or creates it from the table when it does not exist.
bool Load(const QString& path, TAntennaTable& table, QString* error = nullptr);

} // namespace AntennaTableFile
