#include "data/LogChangeEvents.h"

#include "data/TAdm.h"

void LogChangeEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    adm_.AnnounceLogRowChanged(table_, before, qso);
}

void LogChangeEvents::AfterDelete(const QsoRecord& qso) {
    adm_.AnnounceLogRowChanged(table_, qso, std::nullopt);
}

void LogChangeEvents::AfterBulkUpdate() {
    adm_.AnnounceLogRowsChanged(table_);
}
