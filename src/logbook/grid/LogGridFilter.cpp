#include "logbook/grid/LogGridFilter.h"

#include "core/ProgressSink.h"
#include "data/log/LogFilterBuilder.h"
#include "data/log/LogTableName.h"
#include "data/log/QslCardCounter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridModel.h"

namespace {
constexpr int kSteps = 5;
}

LogGridFilter::LogGridFilter(LogGridModel& model, const SqlExecutor& logs) : model_(model), logs_(logs) {}

bool LogGridFilter::HasLog() const {
    return model_.IsOpen() && model_.Query();
}

bool LogGridFilter::CheckedTable(QString& table) {
    if (!HasLog()) {
        lastError_ = QStringLiteral("No log is open");
        return false;
    }
    table = model_.Query()->TableName();
    try {
        LogTableName::Checked(logs_, table);
    } catch (const DatabaseError& error) {
        lastError_ = error.Message();
        return false;
    }
    return true;
}

bool LogGridFilter::Apply(const LogFilterCriteria& criteria, ProgressSink& progress) {
    QString table;
    if (!CheckedTable(table))
        return false;
    progress.Progress(kSteps, 1);
    progress.Progress(kSteps, 2);
    const LogCondition condition = LogFilterBuilder::Build(criteria, table);
    progress.Progress(kSteps, 3);
    // A filtered view is a full view: returning from a later sort or search
    // to the log does not replace it.
    if (!model_.OpenView(condition, LogSortOrder::DateOrder(), false)) {
        lastError_ = model_.LastError();
        return false;
    }
    filterWhere_ = condition;
    model_.SetFilterCondition(condition);
    progress.Progress(kSteps, 4);
    return true;
}

bool LogGridFilter::Off() {
    filterWhere_ = {};
    model_.SetFilterCondition({});
    if (!HasLog())
        return true;
    if (!model_.OpenView(LogCondition{}, LogSortOrder::DateOrder(), false)) {
        lastError_ = model_.LastError();
        return false;
    }
    return true;
}

qint64 LogGridFilter::QslCardCount(int contactsPerCard) const {
    if (!HasLog())
        throw DatabaseError(QStringLiteral("No log is open"));
    return QslCardCounter::Count(logs_, model_.Query()->TableName(), filterWhere_, contactsPerCard);
}
