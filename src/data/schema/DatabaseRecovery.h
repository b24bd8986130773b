#pragma once

#include <QList>
#include <QString>

struct sqlite3;

// Saves what can be read of a damaged database file into a new one: the
// schema, every row of every table that can still be read (by rowid, so a
// damaged page loses only its own rows) and then the indexes, views and
// triggers, built anew from the saved rows. The damaged file is only read.
class DatabaseRecovery {
public:
    struct DamagedTable {
        QString Name;
        qint64 RowsSaved = 0;
    };
    struct Result {
        qint64 RowsSaved = 0; // of every table
        // Tables with pages that could not be read: rows of theirs may be lost.
        QList<DamagedTable> DamagedTables;
        bool RowsLost() const { return !DamagedTables.isEmpty(); }
    };

    // Writes the rows of `source` into `target`, an empty or missing file.
    // Throws DatabaseError when the schema itself cannot be read or the new
    // file cannot be written.
    static Result Recover(const QString& source, const QString& target);

    // Whether the last error of the connection says the file is damaged.
    static bool IsDamage(sqlite3* db);
};
