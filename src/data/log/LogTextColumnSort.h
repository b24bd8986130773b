#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

struct sqlite3;

// Orders the keys of a whole log by one text column in memory, in the order
// the engine gives with the column's collation and the key as the last
// tie-breaker. Free text (names, places, notes) is ordered by the program's
// Unicode collation, which the engine can apply only by calling it for every
// comparison, and which the column's NOCASE index, if any, does not follow;
// a code without an index (band, grid, manager) is ordered as NOCASE orders it,
// which the engine does by sorting every row. Here each distinct text is
// folded once into bytes that compare as the collation orders the texts, and
// the keys are dealt into the order of their texts: read in key order without
// an index, or in runs of the index's order where there is one. A code column
// whose texts all fit eight bytes (grid squares, bands) is sorted by its
// folded texts as numbers, without finding its distinct texts.
class LogTextColumnSort {
public:
    struct Plan {
        bool Indexed = false; // the column's own index gives its NOCASE order
        bool Unicode = true;  // free text, folded by Unicode rules; codes fold ASCII letters only
    };

    // How a log column is sorted here; none for a column the engine sorts as
    // fast by itself (a code with an index, a date, a number).
    static std::optional<Plan> PlanFor(const QString& column);

    // The keys of every row of the table (quoted, checked by the caller) in
    // the column's order, descending with the key descending too. rows is
    // the expected number of rows (room is made for them at once). False with
    // the engine's message on failure.
    static bool ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column, const Plan& plan,
                         bool ascending, std::size_t rows, std::vector<qint64>& keys, QString* error);
};
