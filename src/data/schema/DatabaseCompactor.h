#pragma once

#include <QString>

// Compaction of one database file. The compacted copy is written beside the
// original and takes its place (an atomic rename) only once it is complete and
// checked; the original is never deleted first. All connections to the file
// must be closed.
class DatabaseCompactor {
public:
    // An empty destFileName compacts in place; otherwise the copy is written
    // there (replacing that file). Throws DatabaseError with the reason.
    static void CompactDatabase(const QString& fileName, const QString& destFileName = {});
};
