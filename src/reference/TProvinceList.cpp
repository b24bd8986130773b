#include "TProvinceList.h"

#include "ProgressSink.h"
#include "ReferenceFields.h"

#include <QFileInfo>
#include <algorithm>

using namespace ReferenceFields;

bool TProvinceList::Load(const QString& path, ProgressSink& progress, QString* error) {
    Clear();
    if (!QFileInfo::exists(path))
        return true;
    AdoXmlTable table;
    if (!table.Read(path, error))
        return false;
    return LoadFromTable(std::move(table), progress, error);
}

void TProvinceList::Clear() {
    entries_.clear();
    byPrefix_.clear();
    matcher_.Clear();
    table_ = AdoXmlTable();
    warnings_.clear();
}

bool TProvinceList::LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error) {
    Clear();
    std::vector<int> c;
    enum { Id, Prefix, Arrl, Dxcc, Tz, Cont, Country, Cq, Itu, Lon, Lat, Start, End, List };
    if (!FindColumns(table,
                     {"id", "Prefix", "ARRLPrefix", "DXCC", "TimeDiff", "Continent", "Country", "CQZone", "ITUZone",
                      "Longitude", "Latitude", "StartDate", "EndDate", "PrefixList"},
                     c, error))
        return false;
    const int rows = table.RowCount();
    entries_.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        TProvinceEntry e;
        e.Id = row;
        e.Prefix = table.Value(row, c[Prefix]).toString();
        e.ARRLPrefix = CleanArrlPrefix(table.Value(row, c[Arrl]).toString());
        e.DXCC = table.Value(row, c[Dxcc]).toInt();
        e.TimeDiff = table.Value(row, c[Tz]).toDouble();
        e.Continent = table.Value(row, c[Cont]).toString();
        e.Country = table.Value(row, c[Country]).toString();
        e.CQZone = table.Value(row, c[Cq]).toString();
        e.ITUZone = table.Value(row, c[Itu]).toString();
        e.Longitude = table.Value(row, c[Lon]).toString();
        e.Latitude = table.Value(row, c[Lat]).toString();
        e.Status = QStringLiteral("Active");
        e.StartDate = table.Value(row, c[Start]).toDate();
        e.EndDate = table.Value(row, c[End]).toDate();
        e.PrefixList = table.Value(row, c[List]).toString();
        e.PaddedCQZone = PadZone(e.CQZone);
        e.PaddedITUZone = PadZone(e.ITUZone);
        if (!ParseCoordinate(e.Latitude, e.LatitudeValue) && !e.Latitude.trimmed().isEmpty())
            warnings_.append(QStringLiteral("Province %1: latitude \"%2\" is not a number").arg(e.Prefix, e.Latitude));
        if (!ParseCoordinate(e.Longitude, e.LongitudeValue) && !e.Longitude.trimmed().isEmpty())
            warnings_.append(QStringLiteral("Province %1: longitude \"%2\" is not a number").arg(e.Prefix, e.Longitude));
        table.SetValue(row, c[Id], row);
        table.SetValue(row, c[Arrl], e.ARRLPrefix);
        entries_.push_back(std::move(e));
        progress.Progress(rows, row + 1);
    }
    std::vector<QString> lists;
    lists.reserve(entries_.size());
    for (const auto& e : entries_)
        lists.push_back(e.PrefixList);
    matcher_.Build(lists);
    for (const QString& w : matcher_.Warnings())
        warnings_.append(QStringLiteral("Province table: ") + w);
    byPrefix_.resize(entries_.size());
    for (int i = 0; i < Count(); ++i)
        byPrefix_[i] = i;
    std::stable_sort(byPrefix_.begin(), byPrefix_.end(),
                     [this](int a, int b) { return entries_[a].Prefix < entries_[b].Prefix; });
    table_ = std::move(table);
    return true;
}

int TProvinceList::FindEntryByCall(const QString& cleanedCall, const QDate& date) const {
    return matcher_.FindFirst(cleanedCall, [&](int i) {
        return ValidOn(entries_[i].StartDate, entries_[i].EndDate, date);
    });
}

bool TProvinceList::FindProvinceByCleanedCall(const QString& cleanedCall, const QDate& date,
                                              TFindTerritory& territory) const {
    const int i = FindEntryByCall(cleanedCall, date);
    if (i < 0)
        return false;
    Fill(entries_[i], cleanedCall, territory);
    return true;
}

bool TProvinceList::FindProvinceByPrefix(const QString& prefix, const QDate& date, TFindTerritory& territory) const {
    auto it = std::lower_bound(byPrefix_.begin(), byPrefix_.end(), prefix,
                               [this](int i, const QString& key) { return entries_[i].Prefix < key; });
    if (it == byPrefix_.end() || entries_[*it].Prefix != prefix)
        return false;
    int chosen = *it;
    for (auto walk = it; walk != byPrefix_.end() && entries_[*walk].Prefix == prefix; ++walk) {
        const auto& e = entries_[*walk];
        if (ValidOn(e.StartDate, e.EndDate, date)) {
            chosen = *walk;
            break;
        }
    }
    Fill(entries_[chosen], entries_[chosen].Prefix, territory);
    return true;
}

void TProvinceList::Fill(const TProvinceEntry& e, const QString& callsign, TFindTerritory& t) {
    t.Id = e.Id;
    t.Callsign = callsign;
    t.Prefix = e.Prefix;
    t.ARRLPrefix = e.ARRLPrefix;
    t.Country = e.Country;
    t.Continent = e.Continent;
    t.TimeDiff = e.TimeDiff;
    t.Latitude = e.LatitudeValue;
    t.Longitude = e.LongitudeValue;
    t.CQZone = e.PaddedCQZone;
    t.ITUZone = e.PaddedITUZone;
    t.Status = e.Status;
    t.DXCC = e.DXCC;
}
