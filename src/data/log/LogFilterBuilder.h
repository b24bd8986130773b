#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogFilterCriteria.h"

#include <QString>

// Turns the filter window's criteria into one condition on a log table: every
// value bound, every column name from this class's own list. The condition is
// what the grid shows and what a later column sort keeps.
class LogFilterBuilder {
public:
    // tableName must already be checked against the log list; it is quoted here
    // for the "worked N times" subquery.
    static LogCondition Build(const LogFilterCriteria& criteria, const QString& tableName);

    // Contacts whose column is empty, blanks only or null.
    static LogCondition Blank(const QString& column);
    // Contacts whose column matches the mask; an indexable literal start of the
    // mask also narrows the rows by a range on the column.
    static LogCondition Mask(const QString& column, const QString& mask);
    // The same over the column's text without leading and trailing blanks.
    static LogCondition TrimmedMask(const QString& column, const QString& mask);

    // Conditions joined by " AND " or " OR ", each in parentheses; empty ones are left out.
    static LogCondition Join(const QList<LogCondition>& conditions, bool conjunction);
};
