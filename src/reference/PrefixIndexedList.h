#pragma once

#include "core/ProgressSink.h"
#include "core/SharedRecords.h"
#include "reference/AdoXmlTable.h"
#include "reference/PrefixMatcher.h"
#include "reference/ReferenceFields.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <vector>

// A reference table whose rows name a territory by prefix masks: the rows in
// file order, their compiled masks, and the rows sorted by a key for the
// exact look-up. The country and the province table differ only in their row
// (Entry, derived from TTerritoryFields with Id and PrefixList).
template <typename Entry> class PrefixIndexedList {
public:
    // How a table's rows are read.
    struct Layout {
        QString Kind;        // "Country", "Province": starts the warnings
        QString Entry::*Key; // the exact look-up's key, also names a row in warnings
        QStringList Columns; // every column read, in the order a missing one is reported
    };

    explicit PrefixIndexedList(Layout layout) : layout_(std::move(layout)) {}
    virtual ~PrefixIndexedList() = default;
    PrefixIndexedList(const PrefixIndexedList&) = default;
    PrefixIndexedList(PrefixIndexedList&&) = default;
    PrefixIndexedList& operator=(const PrefixIndexedList&) = default;
    PrefixIndexedList& operator=(PrefixIndexedList&&) = default;

    // Reads the table file. A missing file leaves the list empty and is no
    // error; an unreadable file or a missing column returns false with error.
    bool Load(const QString& path, ProgressSink& progress, QString* error = nullptr) {
        Clear();
        return ReferenceFields::LoadTableFile(
            path, error, [&](AdoXmlTable table) { return LoadFromTable(std::move(table), progress, error); });
    }
    // Fills the list from rows already read; the table's id column is
    // renumbered and its ARRLPrefix cleaned, as the shared dataset shows them.
    bool LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error = nullptr);
    void Clear() {
        entries_.clear();
        byKey_.clear();
        matcher_.Clear();
        table_ = AdoXmlTable();
        warnings_.clear();
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }
    const AdoXmlTable& Table() const { return table_; }
    // Masks that did not compile and coordinates that did not read, one line each.
    const QStringList& LoadWarnings() const { return warnings_; }

    // Index of the first entry valid on date whose masks match the call as
    // given (already cleaned for look-up); -1 when none.
    int FindEntryByCall(const QString& cleanedCall, const QDate& date) const {
        return matcher_.FindFirst(cleanedCall, [&](int i) {
            return ReferenceFields::ValidOn(entries_[i].StartDate, entries_[i].EndDate, date);
        });
    }

protected:
    // The columns and fields only one kind of row has.
    virtual void ReadOwnFields(const AdoXmlTable& table, int row, const std::vector<int>& columns,
                               Entry& entry) = 0;
    // Called with each row once it is read, in file order.
    virtual void RowLoaded(const Entry&) {}
    int Column(const std::vector<int>& columns, const char* name) const {
        return columns[static_cast<size_t>(layout_.Columns.indexOf(QLatin1String(name)))];
    }

    // The first entry valid on date whose masks match the call fills the
    // territory, with the call as Callsign.
    bool FindByCall(const QString& cleanedCall, const QDate& date, TFindTerritory& territory) const {
        const int i = FindEntryByCall(cleanedCall, date);
        if (i < 0)
            return false;
        Fill(entries_[i], cleanedCall, territory);
        return true;
    }
    // The key's first entry valid on date, else its first entry, fills the
    // territory with the key as Callsign; false when the key is unknown.
    bool FindByKey(const QString& key, const QDate& date, TFindTerritory& territory) const;

    std::vector<Entry> entries_;

private:
    // The key is also the answer's Prefix: the DXCC prefix of a country, a
    // subdivision's own prefix.
    void Fill(const Entry& e, const QString& callsign, TFindTerritory& t) const {
        t.Id = e.Id;
        t.Callsign = callsign;
        e.FillTerritory(t);
        t.Prefix = e.*layout_.Key;
    }

    Layout layout_;
    std::vector<int> byKey_; // entry indexes sorted by key, then file order
    PrefixMatcher matcher_;
    AdoXmlTable table_;
    QStringList warnings_;
};

template <typename Entry>
bool PrefixIndexedList<Entry>::LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error) {
    using namespace ReferenceFields;
    Clear();
    std::vector<int> c;
    if (!FindColumns(table, layout_.Columns, c, error))
        return false;
    const int id = Column(c, "id"), arrl = Column(c, "ARRLPrefix"), dxcc = Column(c, "DXCC"),
              cont = Column(c, "Continent"), country = Column(c, "Country"), cq = Column(c, "CQZone"),
              itu = Column(c, "ITUZone"), lon = Column(c, "Longitude"), lat = Column(c, "Latitude"),
              start = Column(c, "StartDate"), end = Column(c, "EndDate"), tz = Column(c, "TimeDiff"),
              list = Column(c, "PrefixList");
    const int rows = table.RowCount();
    entries_.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        Entry e;
        e.Id = row;
        e.ARRLPrefix = CleanArrlPrefix(table.Value(row, arrl).toString());
        e.DXCC = table.Value(row, dxcc).toInt();
        e.Continent = table.Value(row, cont).toString();
        e.Country = table.Value(row, country).toString();
        e.CQZone = table.Value(row, cq).toString();
        e.ITUZone = table.Value(row, itu).toString();
        e.Longitude = table.Value(row, lon).toString();
        e.Latitude = table.Value(row, lat).toString();
        e.StartDate = table.Value(row, start).toDate();
        e.EndDate = table.Value(row, end).toDate();
        e.TimeDiff = table.Value(row, tz).toDouble();
        e.PrefixList = table.Value(row, list).toString();
        ReadOwnFields(table, row, c, e);
        e.PaddedCQZone = PadZone(e.CQZone);
        e.PaddedITUZone = PadZone(e.ITUZone);
        // A coordinate that does not read counts as 0, reported once here
        // rather than at every look-up.
        const QString& name = e.*layout_.Key;
        if (!ParseCoordinate(e.Latitude, e.LatitudeValue) && !e.Latitude.trimmed().isEmpty())
            warnings_.append(
                QStringLiteral("%1 %2: latitude \"%3\" is not a number").arg(layout_.Kind, name, e.Latitude));
        if (!ParseCoordinate(e.Longitude, e.LongitudeValue) && !e.Longitude.trimmed().isEmpty())
            warnings_.append(QStringLiteral("%1 %2: longitude \"%3\" is not a number")
                                 .arg(layout_.Kind, name, e.Longitude));
        table.SetValue(row, id, row);
        table.SetValue(row, arrl, e.ARRLPrefix);
        RowLoaded(e);
        entries_.push_back(std::move(e));
        progress.Progress(rows, row + 1);
    }
    std::vector<QString> lists;
    lists.reserve(entries_.size());
    for (const auto& e : entries_)
        lists.push_back(e.PrefixList);
    matcher_.Build(lists);
    for (const QString& w : matcher_.Warnings())
        warnings_.append(layout_.Kind + QStringLiteral(" table: ") + w);
    byKey_.resize(entries_.size());
    for (int i = 0; i < Count(); ++i)
        byKey_[i] = i;
    const auto key = layout_.Key;
    std::stable_sort(byKey_.begin(), byKey_.end(),
                     [this, key](int a, int b) { return entries_[a].*key < entries_[b].*key; });
    table_ = std::move(table);
    return true;
}

template <typename Entry>
bool PrefixIndexedList<Entry>::FindByKey(const QString& key, const QDate& date,
                                         TFindTerritory& territory) const {
    const auto member = layout_.Key;
    auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                               [&](int i, const QString& k) { return entries_[i].*member < k; });
    if (it == byKey_.end() || entries_[*it].*member != key)
        return false;
    int chosen = *it;
    for (auto walk = it; walk != byKey_.end() && entries_[*walk].*member == key; ++walk) {
        const Entry& e = entries_[*walk];
        if (ReferenceFields::ValidOn(e.StartDate, e.EndDate, date)) {
            chosen = *walk;
            break;
        }
    }
    Fill(entries_[chosen], key, territory);
    return true;
}
