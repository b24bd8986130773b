/*
 * Reading and preparing go straight to the writer and changed columns to the row updater, both on
 * one table; a run is Read, Prepare and Stage per row, then Flush, the caller's commit and Done.
 */
#include "data/log/LogBulkUpdate.h"

#include "data/log/LogTableWriter.h"

LogBulkUpdate::LogBulkUpdate(const SqlExecutor& logs, LogTableWriter& writer)
    : writer_(writer), updater_(logs, writer.Table()) {}

std::optional<QsoRecord> LogBulkUpdate::Read(qint64 key) const {
    return writer_.Read(key);
}

void LogBulkUpdate::Prepare(QsoRecord& after) const {
    writer_.Prepare(after);
}

void LogBulkUpdate::Stage(const QsoRecord& before, const QsoRecord& after) {
    if (!updater_.Stage(before.UnUsedIndex, after, LogRowUpdater::ChangedColumns(before, after)))
        return;
    // Reached only when the updater took the row, so a run that staged nothing announces nothing.
    any_ = true;
    if (++staged_ >= FlushEvery)
        Flush();
}

void LogBulkUpdate::Flush() {
    staged_ = 0;
    updater_.Flush();
}

void LogBulkUpdate::Done() {
    if (any_)
        writer_.AnnounceBulkUpdate();
    any_ = false;
}
