/*
 * Maps the band table to the rows a list editor shows and back, and saves it together with the
 * antenna table. LoadBands and StoreBands work by position, so a row's place in the vector decides
 * which table row it overwrites. The file functions work on the program-wide tables, so edited
 * rows reach the disk only after StoreBands has put them into that table.
 */
#include "reference/BandTableStore.h"

#include "core/AntennaTable.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"
#include "platform/DataFolder.h"

namespace BandTableStore {

namespace {

QString Flag(qint32 value) {
    // A stored 2 shows as empty, and StoreBands then writes it back as 0.
    return value == 1 ? QStringLiteral("Yes") : QString();
}

} // namespace

std::vector<TNoteItem> LoadBands(const TBandTable& table) {
    std::vector<TNoteItem> rows;
    for (const TBandRecord& r : table.Rows())
        rows.push_back({r.LowMHz, r.HighMHz, r.MhzText, r.BandName, r.KhzText, Flag(r.Statistic),
                        Flag(r.Telnet), r.Color});
    return rows;
}

void StoreBands(const std::vector<TNoteItem>& rows, TBandTable& table) {
    // Surplus rows are dropped; with fewer rows than the table holds, the remaining table rows
    // keep their old content.
    const int count = std::min<int>(static_cast<int>(rows.size()), TBandTable::RowCount);
    for (int i = 0; i < count; ++i) {
        const TNoteItem& item = rows[static_cast<size_t>(i)];
        // Table rows count from 1, the vector from 0. Writing field by field leaves what the
        // editor does not carry untouched.
        TBandRecord& r = table.Row(i + 1);
        r.LowMHz = item.LowMHz;
        r.HighMHz = item.HighMHz;
        r.MhzText = item.MhzText.left(BandTableFile::TextCapacity);
        r.BandName = item.BandName.left(BandTableFile::TextCapacity);
        r.KhzText = item.KhzText.left(BandTableFile::TextCapacity);
        r.Statistic = item.Statistic == QStringLiteral("Yes") ? 1 : 0;
        r.Telnet = item.Telnet == QStringLiteral("Yes") ? 1 : 0;
        r.Color = item.Color;
    }
}

QStringList ColumnTexts(const TNoteItem& row) {
    return {row.MhzText,
            row.KhzText,
            row.BandName,
            QString::number(row.LowMHz, 'g', 15),
            QString::number(row.HighMHz, 'g', 15),
            row.Statistic,
            row.Telnet,
            QString::number(row.Color)};
}

bool SaveBandTable(QString* error) {
    // The && stops at the first failure: the antenna file is not tried when the band file fails,
    // while a failing antenna file leaves the new band file in place.
    return BandTableFile::Write(DataFolder::Resolve(QStringLiteral("BandsMapN.dat")), ProgramBandTable(),
                                error) &&
           AntennaTableFile::Write(DataFolder::Resolve(QStringLiteral("AntenaMap.dat")),
                                   ProgramAntennaTable(), error);
}

bool LoadAntennaTable(QString* error) {
    return AntennaTableFile::Load(DataFolder::Resolve(QStringLiteral("AntenaMap.dat")), ProgramAntennaTable(),
                                  error);
}

} // namespace BandTableStore
