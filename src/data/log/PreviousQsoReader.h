#pragma once

#include "core/QsoRecord.h"

#include <QString>

#include <vector>

class SqlExecutor;

// The earlier contacts of a station in one log table: every row whose base
// call (the column Call, compared without regard to case) is the one given.
// The call is bound, so any text finds its own rows or none; the index on
// Call keeps the search quick on a log of a million contacts.
class PreviousQsoReader {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise
    // or when the read fails. The rows come in the table's order.
    static std::vector<QsoRecord> Read(const SqlExecutor& logs, const QString& table,
                                       const QString& baseCall);
};
