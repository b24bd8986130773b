#pragma once

#include "core/SharedRecords.h"
#include "reference/AdoXmlTable.h"
#include "reference/TUniqueCalls.h"

#include <QDate>
#include <QStringList>
#include <vector>

class ProgressSink;
class TPrefixList;

// The unique-call table in memory, sorted by call (byte-wise, stable, so rows
// of one call keep their file order).
class TUniqueCallList {
public:
    bool Load(const QString& path, ProgressSink& progress, QString* error = nullptr);
    bool LoadFromTable(AdoXmlTable table, ProgressSink& progress, QString* error = nullptr);
    void Clear();

    int Count() const { return static_cast<int>(calls_.size()); }
    const std::vector<TUniqueCalls>& Calls() const { return calls_; }
    const AdoXmlTable& Table() const { return table_; }
    // Coordinates that did not read (they count as 0), one line each.
    const QStringList& LoadWarnings() const { return warnings_; }

    // The first row of exactly that call valid on date. TimeDiff, Status and
    // DXCC come from the country table's row of the call's DXCC number.
    bool FindUniqueCall(const QString& callsign, const QDate& date, const TPrefixList& countries,
                        TFindTerritory& territory) const;

private:
    std::vector<TUniqueCalls> calls_;
    AdoXmlTable table_;
    QStringList warnings_;
};
