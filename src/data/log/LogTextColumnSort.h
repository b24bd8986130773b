#pragma once

#include <QString>
#include <optional>
#include <vector>

struct sqlite3;

// Orders the keys of a whole log by one free-text column (names, places,
// notes) in memory, in the order the engine gives with the program's Unicode
// collation and the key as the last tie-breaker. The engine can sort such a
// column only by calling the collation for every comparison, and the
// column's index, if any, is in SQLite's NOCASE order; here each text is
// folded once into bytes that compare as the collation orders the texts.
// Without an index each distinct text is folded and ranked once and the keys
// are dealt into the ranks; where an index gives the NOCASE order (which
// agrees for plain ASCII) only the other texts are sorted and merged in.
class LogTextColumnSort {
public:
    struct Plan {
        bool Indexed = false; // the column's own index gives its NOCASE order
    };

    // How a log column is sorted here; none for a column that is not free text.
    static std::optional<Plan> PlanFor(const QString& column);

    // The keys of every row of the table (quoted, checked by the caller) in
    // the column's order, descending with the key descending too. False with
    // the engine's message on failure.
    static bool ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column, const Plan& plan,
                         bool ascending, std::vector<qint64>& keys, QString* error);
};
