/*
 * Sets up the shared prefix-indexed list for subdivisions, with Prefix as the key of the exact
 * search.
 */
#include "reference/TProvinceList.h"

TProvinceList::TProvinceList()
    : PrefixIndexedList({QStringLiteral("Province"),
                         &TProvinceEntry::Prefix,
                         {"id", "Prefix", "ARRLPrefix", "DXCC", "TimeDiff", "Continent", "Country", "CQZone",
                          "ITUZone", "Longitude", "Latitude", "StartDate", "EndDate", "PrefixList"}}) {}

void TProvinceList::ReadOwnFields(const AdoXmlTable& table, int row, const std::vector<int>& columns,
                                  TProvinceEntry& e) {
    e.Prefix = table.Value(row, Column(columns, "Prefix")).toString();
    // No Status column is asked for, so the text is set here for look-up answers to carry.
    e.Status = QStringLiteral("Active");
}
