/*
 * Gives the shared prefix-indexed list its country columns and ARRLPrefix as search key, and keeps
 * a second table for finding a country by DXCC number.
 */
#include "reference/TPrefixList.h"

TPrefixList::TPrefixList()
    : PrefixIndexedList(
          {QStringLiteral("Country"),
           &TPrefixEntry::ARRLPrefix,
           {"id", "ARRLPrefix", "DXCC", "Continent", "Country", "CQZone", "ITUZone", "Longitude", "Latitude",
            "Status", "StartDate", "EndDate", "TimeDiff", "PrefixList"}}) {}

void TPrefixList::ReadOwnFields(const AdoXmlTable& table, int row, const std::vector<int>& columns,
                                TPrefixEntry& e) {
    e.Status = table.Value(row, Column(columns, "Status")).toString();
}

// A reload keeps the rows of DXCC numbers that no longer occur.
void TPrefixList::RowLoaded(const TPrefixEntry& e) {
    if (e.DXCC >= 1 && e.DXCC <= kMaxDxcc)
        dxccTable_[e.DXCC] = e;
}

// The array has 1001 places, so a number is its own index; 0, negatives and 1001 upward get the
// shared empty row.
const TPrefixData& TPrefixList::DxccRow(int dxcc) const {
    static const TPrefixData empty;
    return dxcc >= 1 && dxcc <= kMaxDxcc ? dxccTable_[dxcc] : empty;
}
