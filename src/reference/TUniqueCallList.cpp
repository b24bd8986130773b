/*
 * Loads a table of whole-call exceptions into records sorted by call and finds them by binary
 * search. Loading clears the old content first, so a failed load leaves the list empty. A hit
 * joins the row's own values with those of its DXCC number in the country list, which therefore
 * has to be loaded before look-ups.
 */
#include "reference/TUniqueCallList.h"

#include "core/ProgressSink.h"
#include "reference/ReferenceFields.h"
#include "reference/TPrefixList.h"

#include <algorithm>

using namespace ReferenceFields;

bool TUniqueCallList::Load(const QString& path, ProgressSink& progress, QString* error) {
    Clear();
    return LoadTableFile(path, error,
                         [&](AdoXmlTable table) { return LoadFromTable(std::move(table), progress, error); });
}

void TUniqueCallList::Clear() {
    calls_.clear();
    table_ = AdoXmlTable();
    warnings_.clear();
}

bool TUniqueCallList::LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error) {
    Clear();
    std::vector<int> c;
    // These enumerators index c in the order of the names below; a name added without its
    // enumerator at the same position shifts the columns after it.
    enum { Id, Call, Country, Cont, Prefix, Arrl, Lat, Lon, Itu, Cq, Qsl, Start, End, Dxcc };
    if (!FindColumns(table,
                     {"id", "Callsign", "Country", "Continent", "Prefix", "ARRLPrefix", "Latitude",
                      "Longitude", "ITUZone", "CQZone", "QSL", "StartDate", "EndDate", "DXCC"},
                     c, error))
        return false;
    const int rows = table.RowCount();
    calls_.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        TUniqueCalls u;
        // Numbered from 1 in file order before the sort, so record Id 5 still belongs to table row
        // 4 afterwards.
        u.Id = row + 1;
        u.Callsign = table.Value(row, c[Call]).toString();
        u.Country = table.Value(row, c[Country]).toString();
        u.Continent = table.Value(row, c[Cont]).toString();
        u.Prefix = table.Value(row, c[Prefix]).toString();
        u.ARRLPrefix = table.Value(row, c[Arrl]).toString();
        u.Latitude = table.Value(row, c[Lat]).toString();
        u.Longitude = table.Value(row, c[Lon]).toString();
        u.ITUZone = PadZone(table.Value(row, c[Itu]).toString());
        u.CQZone = PadZone(table.Value(row, c[Cq]).toString());
        u.QSL = table.Value(row, c[Qsl]).toString();
        u.StartDate = table.Value(row, c[Start]).toDate();
        u.EndDate = table.Value(row, c[End]).toDate();
        u.DXCC = table.Value(row, c[Dxcc]).toInt();
        // A coordinate that is not a number stays 0, reported once here
        // rather than at every look-up.
        if (!ParseCoordinate(u.Latitude, u.LatitudeValue) && !u.Latitude.trimmed().isEmpty())
            warnings_.append(QStringLiteral("Unique call %1: latitude \"%2\" is not a number")
                                 .arg(u.Callsign, u.Latitude));
        if (!ParseCoordinate(u.Longitude, u.LongitudeValue) && !u.Longitude.trimmed().isEmpty())
            warnings_.append(QStringLiteral("Unique call %1: longitude \"%2\" is not a number")
                                 .arg(u.Callsign, u.Longitude));
        // The kept table gets the same number, replacing the id the file had.
        table.SetValue(row, c[Id], u.Id);
        calls_.push_back(std::move(u));
        progress.Progress(rows, row + 1);
    }
    // FindUniqueCall searches with this same comparison; sorting by another one would make it miss
    // calls.
    std::stable_sort(calls_.begin(), calls_.end(),
                     [](const TUniqueCalls& a, const TUniqueCalls& b) { return a.Callsign < b.Callsign; });
    table_ = std::move(table);
    return true;
}

bool TUniqueCallList::FindUniqueCall(const QString& callsign, const QDate& date, const TPrefixList& countries,
                                     TFindTerritory& t) const {
    // An empty or one-character call is refused even if a row lists it.
    if (callsign.size() < 2)
        return false;
    auto it = std::lower_bound(calls_.begin(), calls_.end(), callsign,
                               [](const TUniqueCalls& u, const QString& key) { return u.Callsign < key; });
    // Several rows may share a call with different validity dates. If the first has expired on
    // date and the second is valid, the second answers.
    for (; it != calls_.end() && it->Callsign == callsign; ++it) {
        if (!ValidOn(it->StartDate, it->EndDate, date))
            continue;
        // A number the country table never loaded gives an empty row: TimeDiff and DXCC become 0
        // and Status is blank, while the other values still come from the unique call.
        const TPrefixData& country = countries.DxccRow(it->DXCC);
        t.Id = it->Id;
        t.QSL = it->QSL;
        t.Callsign = callsign;
        t.Country = it->Country;
        t.Continent = it->Continent;
        t.CQZone = it->CQZone;
        t.ITUZone = it->ITUZone;
        t.Prefix = it->Prefix;
        t.ARRLPrefix = it->ARRLPrefix;
        t.Latitude = it->LatitudeValue;
        t.Longitude = it->LongitudeValue;
        t.TimeDiff = country.TimeDiff;
        t.Status = country.Status;
        t.DXCC = country.DXCC;
        return true;
    }
    return false;
}
