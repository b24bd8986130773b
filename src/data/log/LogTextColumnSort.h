#pragma once

#include <QString>
#include <optional>
#include <vector>

struct sqlite3;

// Orders the keys of a whole log by one text column in memory, in the same
// order the engine gives with the column's collation and the key as the last
// tie-breaker, for the columns the engine can only sort row by row through a
// collation: free text (names, places, notes) folded by Unicode rules, whose
// index if any is ordered without those rules, and codes without an index.
// Each text is folded once and most comparisons end in its first eight
// bytes; where the column's index is already in an order that agrees for
// plain ASCII, only the other texts are sorted and merged in.
class LogTextColumnSort {
public:
    enum class Rule {
        NoCase,  // ASCII letters without case, other bytes as they are (SQLite's NOCASE)
        Unicode, // every letter without case (the program's own collation)
    };
    struct Plan {
        Rule Collation = Rule::NoCase;
        bool Indexed = false; // the column's own index gives its NOCASE order
    };

    // How a log column is sorted here; none for a column the engine sorts at
    // the speed of its index, or one that is not text.
    static std::optional<Plan> PlanFor(const QString& column);

    // The keys of every row of the table (quoted, checked by the caller) in
    // the column's order, descending with the key descending too. False with
    // the engine's message on failure.
    static bool ReadKeys(sqlite3* db, const QString& quotedTable, const QString& column, const Plan& plan,
                         bool ascending, std::vector<qint64>& keys, QString* error);
};
