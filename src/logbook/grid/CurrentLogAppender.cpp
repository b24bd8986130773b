#include "logbook/grid/CurrentLogAppender.h"

#include "data/CurrentLogEvents.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridModel.h"

CurrentLogAppender::CurrentLogAppender(LogGridModel& model) : model_(model) {}

CurrentLogAppender::~CurrentLogAppender() = default;

void CurrentLogAppender::SetTable(TAdm* adm, const QString& tableName) {
    writer_.reset();
    events_.reset();
    table_ = tableName.trimmed();
    if (!adm || table_.isEmpty()) {
        table_.clear();
        return;
    }
    events_ = std::make_unique<CurrentLogEvents>(*adm);
    writer_ = std::make_unique<LogTableWriter>(adm->LogWorkQuery(), table_, events_.get());
}

qint64 CurrentLogAppender::AppendQso(QsoRecord& record) {
    if (!writer_)
        throw DatabaseError(QStringLiteral("I can not find the current log"));
    const qint64 key = writer_->Insert(record);
    // The row is stored: a grid that cannot show it yet still has it at the next read.
    if (model_.IsOpen()) {
        model_.RowSaved(key);
        emit RowShown(key);
    }
    return key;
}
