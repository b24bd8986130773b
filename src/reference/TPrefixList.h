#pragma once

#include "AdoXmlTable.h"
#include "PrefixMatcher.h"
#include "SharedRecords.h"
#include "TPrefixEntry.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <vector>

class ProgressSink;

// The country table in memory: its rows in file order, their compiled masks,
// a per-DXCC table and the rows sorted by DXCC prefix for the exact search.
class TPrefixList {
public:
    static constexpr int kMaxDxcc = 1000;

    // Reads the table file. A missing file leaves the list empty and is no
    // error; an unreadable file or a missing column returns false with error.
    bool Load(const QString& path, ProgressSink& progress, QString* error = nullptr);
    // Fills the list from rows already read; the table's id column is
    // renumbered and its ARRLPrefix cleaned, as the shared dataset shows them.
    bool LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error = nullptr);
    void Clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<TPrefixEntry>& Entries() const { return entries_; }
    // Last row loaded with that DXCC number; an empty row when never loaded.
    const TPrefixData& DxccRow(int dxcc) const;
    const AdoXmlTable& Table() const { return table_; }
    // Masks that did not compile and coordinates that did not read, one line each.
    const QStringList& LoadWarnings() const { return warnings_; }

    // Index of the first entry valid on date whose masks match the call as
    // given (already cleaned for look-up); -1 when none.
    int FindEntryByCall(const QString& cleanedCall, const QDate& date) const;
    // FindEntryByCall, filling the territory with the call as Callsign.
    bool FindCountryByCleanedCall(const QString& cleanedCall, const QDate& date, TFindTerritory& territory) const;
    // Exact DXCC prefix: the first such entry valid on date, else the first such entry.
    bool FindCountryByPrefix(const QString& prefix, const QDate& date, TFindTerritory& territory) const;

private:
    void Fill(const TPrefixEntry& entry, const QString& callsign, TFindTerritory& territory) const;

    std::vector<TPrefixEntry> entries_;
    std::vector<int> byPrefix_; // entry indexes sorted by ARRLPrefix, then file order
    std::array<TPrefixData, kMaxDxcc + 1> dxccTable_{};
    PrefixMatcher matcher_;
    AdoXmlTable table_;
    QStringList warnings_;
};
