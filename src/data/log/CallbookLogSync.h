#pragma once

#include "core/CallbookFillOptions.h"

#include <QString>

class SqlExecutor;

// The bulk exchanges between a log table and the tables of DB.mdb (attached to
// the logs connection as "db"): filling empty log fields from the QSL-manager
// table or the local call book, and teaching the call book from a log. Each is
// one statement per field over the whole table, never a row loop. The table
// name is checked against the log list; failures throw DatabaseError.
class CallbookLogSync {
public:
    // Empty QSL managers from Amgr, by the full call. Returns rows changed.
    static int FillManagersFromAmgr(const SqlExecutor& logs, const QString& table);
    // The chosen empty fields from Callbook: the name by the base call (Call),
    // the others by the full call. Returns rows changed over all fields.
    static int FillFromCallbook(const SqlExecutor& logs, const QString& table,
                                const CallbookFillOptions& options);
    // Adds the log's calls missing from Callbook, then overwrites the call book's
    // QTH, name, state, locator and manager with the log's non-empty values
    // (one contact's values when a call was worked several times).
    static void UpdateCallbookFromLog(const SqlExecutor& logs, const QString& table);
};
