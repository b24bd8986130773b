#pragma once

struct sqlite3;

// What our SQL needs of the engine beyond SQLite's own: the collation NOCASEU
// (text compared ignoring case by Unicode case folding, so Cyrillic names
// compare like Latin ones), Unicode UCASE/LCASE, and LIKEMASK(pattern, value)
// for the log filter's masks (see LikeMask).
// Registered on every connection right after it opens. Queries name them; the
// schema never declares them, so other SQLite tools can use the files.
class SqliteFunctions {
public:
    static constexpr const char* CollationName = "NOCASEU";

    // Returns false when the engine refused a registration.
    static bool Register(sqlite3* db);

    // The collation's order: <0, 0 or >0, like memcmp, over UTF-8 texts.
    static int CompareNoCaseU(const char* a, int aLength, const char* b, int bLength);
};
