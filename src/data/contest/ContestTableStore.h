#pragma once

#include "data/contest/ContestDefinition.h"

#include <QList>

class SqlExecutor;

// Reads and writes the rows of the table Contest in DB.mdb. Every value is
// bound; failures throw DatabaseError.
class ContestTableStore {
public:
    explicit ContestTableStore(const SqlExecutor& db) : db_(db) {}

    // Every contest, ordered by name.
    QList<ContestDefinition> ReadAll() const;
    // The row with this key, or one with Id 0 when there is none.
    ContestDefinition Read(qint64 id) const;
    // Writes the row's values; a row with Id 0 is inserted and gets its key.
    void Save(ContestDefinition& row) const;
    // A new row with the defaults of a new contest, stored at once.
    ContestDefinition Insert() const;
    void Delete(qint64 id) const;
    // Stores the general contest a new installation ships with: report and
    // serial number sent and logged, in CW, phone and the digital modes.
    ContestDefinition InsertGeneralContest() const;
    static QString GeneralContestName() { return QStringLiteral("General contest (RST + serial number)"); }

    // The columns a row may hold, in the table's order (without the key).
    static const QStringList& Columns();

private:
    const SqlExecutor& db_;
};
