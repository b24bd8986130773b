#pragma once

#include "data/log/LogCondition.h"

#include <QString>

class SqlExecutor;

// The QSL cards needed for the contacts of a filter: each call gets its
// number of contacts divided by the contacts a card holds, rounded with
// halves to even, and at least one card.
class QslCardCounter {
public:
    static qint64 CardsForCall(qint64 contacts, int contactsPerCard);

    // tableName must already be checked against the log list. Throws
    // DatabaseError when the log cannot be read.
    static qint64 Count(const SqlExecutor& logs, const QString& tableName, const LogCondition& condition,
                        int contactsPerCard);
};
