#pragma once

#include "AdoXmlTable.h"
#include "PrefixMatcher.h"
#include "SharedRecords.h"
#include "TProvinceEntry.h"

#include <QDate>
#include <QStringList>
#include <vector>

class ProgressSink;

// The province table in memory: subdivisions told apart by prefix masks, with
// their compiled masks and the rows sorted by subdivision prefix.
class TProvinceList {
public:
    bool Load(const QString& path, ProgressSink& progress, QString* error = nullptr);
    bool LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error = nullptr);
    void Clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<TProvinceEntry>& Entries() const { return entries_; }
    const AdoXmlTable& Table() const { return table_; }
    const QStringList& LoadWarnings() const { return warnings_; }

    int FindEntryByCall(const QString& cleanedCall, const QDate& date) const;
    bool FindProvinceByCleanedCall(const QString& cleanedCall, const QDate& date, TFindTerritory& territory) const;
    // Exact subdivision prefix; Callsign becomes the entry's own prefix.
    bool FindProvinceByPrefix(const QString& prefix, const QDate& date, TFindTerritory& territory) const;

private:
    static void Fill(const TProvinceEntry& entry, const QString& callsign, TFindTerritory& territory);

    std::vector<TProvinceEntry> entries_;
    std::vector<int> byPrefix_;
    PrefixMatcher matcher_;
    AdoXmlTable table_;
    QStringList warnings_;
};
