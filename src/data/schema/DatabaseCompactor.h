#pragma once

#include <QString>

class QDateTime;

// Compaction of one database file. The compacted copy is written beside the
// original and takes its place (an atomic rename) only once it is complete and
// checked; the original is never deleted first. All connections to the file
// must be closed. A compaction holds a lock file in the folder of the file
// while it runs, so that a copy left by a killed one is known to be stale.
class DatabaseCompactor {
public:
    // An empty destFileName compacts in place; otherwise the copy is written
    // there (replacing that file). Throws DatabaseError with the reason.
    // A damaged file is repaired: every row that can still be read goes into
    // the copy and the indexes are built anew; when rows were lost, the
    // damaged file stays beside the copy under DamagedFileName. Returns what
    // the repair did, for the user; empty when the file was sound.
    static QString CompactDatabase(const QString& fileName, const QString& destFileName = {});
    // "logs.mdb" damaged at `when` is kept as "logs-damaged-20261216-073100.mdb".
    static QString DamagedFileName(const QString& fileName, const QDateTime& when);
    // The name pattern of those kept files, without folder: "logs-damaged-*.mdb".
    static QString DamagedFilePattern(const QString& fileName);

    // Removes the copies (and the files SQLite keeps beside them) that a
    // compaction killed half-way left in the folder, unless a compaction runs
    // there now. Only names of our own making are touched. Returns how many
    // files went.
    static int RemoveStaleCopies(const QString& folder);
    // Whether a file name is one a compaction gives its copy or SQLite the
    // copy's journal: "mdb" + six letters or digits + ".tmp", "-journal", ...
    static bool IsCopyName(const QString& fileName);
};
