#pragma once

#include "core/BandTable.h"

#include <QString>
#include <QStringList>
#include <vector>

// One band as the band-table editor lists it: the row without its antenna,
// which stays with its row number in the table.
struct TNoteItem {
    double LowMHz = 0.0;
    double HighMHz = 0.0;
    QString MhzText;
    QString BandName;
    QString KhzText;
    QString Statistic; // "Yes" or empty
    QString Telnet;    // "Yes" or empty
    qint32 Color = 0;

    bool operator==(const TNoteItem&) const = default;
};

// The band table between its files and its editor.
namespace BandTableStore {

// The editor's rows of the table, rows 1 to 21; a flag shows as "Yes" only when it is exactly 1.
std::vector<TNoteItem> LoadBands(const TBandTable& table);
// Copies the rows, in their order, into rows 1 to 21: texts cut to 10
// characters, "Yes" stored as 1 and anything else as 0. Each row number keeps its antenna.
void StoreBands(const std::vector<TNoteItem>& rows, TBandTable& table);
// The texts of a row in the list's columns after the empty first one:
// MHz, KHz, Meters, From, To, Statistic, Telnet, Color.
QStringList ColumnTexts(const TNoteItem& row);

// Writes BandsMapN.dat and AntenaMap.dat of the data folder from the
// program's tables; false with error naming the file that failed.
bool SaveBandTable(QString* error = nullptr);
// Reads AntenaMap.dat of the data folder, created from the defaults when missing.
bool LoadAntennaTable(QString* error = nullptr);

} // namespace BandTableStore
