/*
 * Turns the writes to one log table into announcements: inserts arrive without a before, deletes
 * without an after.
 */
#include "data/LogChangeEvents.h"

void LogChangeEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    announce_.RowChanged(table_, before, qso);
}

void LogChangeEvents::AfterDelete(const QsoRecord& qso) {
    announce_.RowChanged(table_, qso, std::nullopt);
}

void LogChangeEvents::AfterBulkUpdate() {
    announce_.RowsChanged(table_);
}
