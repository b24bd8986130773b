#pragma once

#include "reference/PrefixIndexedList.h"
#include "reference/TPrefixEntry.h"

#include <array>

// The country table in memory: its rows in file order, their compiled masks,
// a per-DXCC table and the rows sorted by DXCC prefix for the exact search.
class TPrefixList final : public PrefixIndexedList<TPrefixEntry> {
public:
    static constexpr int kMaxDxcc = 1000;

    TPrefixList();

    // Last row loaded with that DXCC number; an empty row when never loaded.
    const TPrefixData& DxccRow(int dxcc) const;

    // FindEntryByCall, filling the territory with the call as Callsign.
    bool FindCountryByCleanedCall(const QString& cleanedCall, const QDate& date,
                                  TFindTerritory& territory) const {
        return FindByCall(cleanedCall, date, territory);
    }
    // Exact DXCC prefix: the first such entry valid on date, else the first such entry.
    bool FindCountryByPrefix(const QString& prefix, const QDate& date, TFindTerritory& territory) const {
        return FindByKey(prefix, date, territory);
    }

private:
    void ReadOwnFields(const AdoXmlTable& table, int row, const std::vector<int>& columns,
                       TPrefixEntry& entry) override;
    void RowLoaded(const TPrefixEntry& entry) override;

    std::array<TPrefixData, kMaxDxcc + 1> dxccTable_{};
};
