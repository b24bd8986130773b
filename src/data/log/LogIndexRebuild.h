#pragma once

#include <QString>

#include <functional>

class SqlExecutor;

// A log's indexes set aside while a large import fills the log, and built
// again once it is full: building an index over a million rows at once is
// several times faster than growing it row by row. Both calls belong inside
// the import's transaction, so a cancel or an error rolls the indexes back
// with the rows. The table must be a log of the log list; errors throw
// DatabaseError.
class LogIndexRebuild {
public:
    static void Drop(const SqlExecutor& logs, const QString& table);
    // Every index of the log's schema that is missing; built(done, count)
    // after each one, when given.
    static void Create(const SqlExecutor& logs, const QString& table,
                       const std::function<void(int done, int count)>& built = {});
};
