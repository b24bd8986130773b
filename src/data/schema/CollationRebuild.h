#pragma once

#include <QStringList>

class SqlExecutor;

// Files written by earlier builds declare the program's own collation NOCASEU
// on their text columns, which no other SQLite tool knows: the sqlite3 shell,
// Python or a browser then cannot check, query or write them. Rebuild gives
// each such table of the main file the same definition with SQLite's NOCASE:
// rows, the key sequence, indexes and triggers are kept. The caller runs it in
// the file's transaction with foreign keys off, so a table that others refer
// to can be dropped and made again.
class CollationRebuild {
public:
    // Returns the names of the tables rebuilt; none on a file of this build.
    static QStringList Rebuild(const SqlExecutor& file);
    // The statement with every COLLATE NOCASEU turned into COLLATE NOCASE.
    static QString WithBuiltInCollation(const QString& sql);
};
