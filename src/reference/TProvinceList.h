#pragma once

#include "reference/PrefixIndexedList.h"
#include "reference/TProvinceEntry.h"

// The province table in memory: subdivisions told apart by prefix masks, with
// their compiled masks and the rows sorted by subdivision prefix.
class TProvinceList final : public PrefixIndexedList<TProvinceEntry> {
public:
    TProvinceList();

    bool FindProvinceByCleanedCall(const QString& cleanedCall, const QDate& date,
                                   TFindTerritory& territory) const {
        return FindByCall(cleanedCall, date, territory);
    }
    // Exact subdivision prefix; Callsign becomes the entry's own prefix.
    bool FindProvinceByPrefix(const QString& prefix, const QDate& date, TFindTerritory& territory) const {
        return FindByKey(prefix, date, territory);
    }

private:
    void ReadOwnFields(const AdoXmlTable& table, int row, const std::vector<int>& columns,
                       TProvinceEntry& entry) override;
};
