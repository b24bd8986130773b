#pragma once

#include <QString>

class SqlExecutor;

// "Clear log": every contact of a log goes, its table and its row of the log
// list stay.
class LogTableCleaner {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise
    // or when the rows cannot be deleted.
    static void DeleteAllRows(const SqlExecutor& logs, const QString& tableName);
};
