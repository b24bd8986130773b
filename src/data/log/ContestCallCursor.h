#pragma once

#include "data/sql/SqlStatement.h"

#include <QDate>
#include <QString>

class SqlExecutor;

// One logged contact as the contest dupe check needs it.
struct ContestCallRow {
    QString CallSign;
    QDate QSODate;
    QString QSOTime; // "hh:nn"
    QString QSOBand;
    QString QSOMode;
};

// The contacts of a log table whose call begins with a prefix, in call order,
// read one at a time so the caller stops as soon as it has enough. The prefix
// is a bound range on the call index (the column compares ignoring ASCII
// case), so quotes, "%" and "_" in it are plain characters. Errors throw
// DatabaseError.
class ContestCallCursor {
public:
    // The table must be a log of the log list.
    ContestCallCursor(const SqlExecutor& logs, const QString& table, const QString& prefix);

    bool Next(ContestCallRow& row);

    // The upper end of the range of texts that begin with prefix (ignoring
    // ASCII case): the lower-cased prefix with its last character one higher.
    static QString RangeEnd(const QString& prefix);

private:
    SqlStatement query_;
};
