#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogFilterCriteria.h"

#include <QString>

class LogGridModel;
class ProgressSink;
class SqlExecutor;

// The log filter applied to the log grid: the criteria's rows in date order
// as the grid's full view (so a return from a temporary view keeps them), and
// the condition handed to the grid for its column sorts. Filter off and the
// window's closing bring back the whole log.
class LogGridFilter {
public:
    LogGridFilter(LogGridModel& model, const SqlExecutor& logs);

    // A log is open in the grid.
    bool HasLog() const;

    // Shows the contacts that meet the criteria. Reports steps 1 to 4 of 5.
    // On failure the grid keeps what it showed and LastError says why.
    bool Apply(const LogFilterCriteria& criteria, ProgressSink& progress);
    // Back to the whole log in date order, without a condition for sorts.
    bool Off();

    // The condition of the last applied filter; empty while no filter is on.
    const LogCondition& FilterWhere() const { return filterWhere_; }

    // QSL cards needed for the filtered contacts. Throws DatabaseError.
    qint64 QslCardCount(int contactsPerCard) const;

    QString LastError() const { return lastError_; }

private:
    bool CheckedTable(QString& table);

    LogGridModel& model_;
    const SqlExecutor& logs_;
    LogCondition filterWhere_;
    QString lastError_;
};
