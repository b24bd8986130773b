#pragma once

#include "data/schema/DatabaseSchema.h"

#include <QString>

class SqlExecutor;

// Whether a SQLite file at one of our names is ours before anything is written
// to it: each table the upgrade would work on that the file has must hold the
// columns every version of that table had, and a file with tables must have
// one of ours. Tables and columns we do not know (a newer version's) are fine;
// a file of somebody else's, even one whose table shares a name with ours,
// is not, and stays as it is.
class SchemaCheck {
public:
    // Empty when the file fits (an empty file does); else what does not, as
    // "its table "Aconfig" has no column "LogName"". logTables: every table
    // named like a log (logs.mdb) is one of ours and must hold the QSO
    // record's columns.
    static QString Mismatch(const SqlExecutor& file, const QList<DatabaseSchema::Table>& tables,
                            bool logTables);
};
