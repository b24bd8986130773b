#pragma once

#include "data/sql/SqlStatement.h"

#include <QString>

#include <limits>
#include <optional>

struct QsoRecord;
class SqlExecutor;

// Whether a log table already holds a QSO: the same call, date, time, mode
// and band number, texts compared ignoring case as their columns do. Each
// question is one prepared look-up through the table's date and time index.
// Errors throw DatabaseError.
class QsoDuplicateCheck {
public:
    // The table must be a log of the log list.
    QsoDuplicateCheck(const SqlExecutor& logs, const QString& table);

    // The row's derived columns must be set (QsoDerivedColumns). Rows whose
    // key is above upToKey do not count.
    bool Contains(const QsoRecord& qso, qint64 upToKey = std::numeric_limits<qint64>::max());
    // The UnUsedIndex of the first such row.
    std::optional<qint64> Find(const QsoRecord& qso, qint64 upToKey = std::numeric_limits<qint64>::max());
    // The highest key of the table; 0 for an empty one.
    qint64 LastKey() const;

private:
    const SqlExecutor& logs_;
    QString quotedTable_;
    SqlStatement lookup_;
};
