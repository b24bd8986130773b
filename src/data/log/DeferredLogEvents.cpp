#include "data/log/DeferredLogEvents.h"

void DeferredLogEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    held_.push_back({qso, before, Kind::Post});
}

void DeferredLogEvents::BeforeDelete(const QsoRecord& qso) {
    if (target_)
        target_->BeforeDelete(qso);
}

void DeferredLogEvents::AfterDelete(const QsoRecord& qso) {
    held_.push_back({qso, std::nullopt, Kind::Delete});
}

void DeferredLogEvents::AfterBulkUpdate() {
    held_.push_back({QsoRecord(), std::nullopt, Kind::BulkUpdate});
}

void DeferredLogEvents::Flush() {
    std::vector<Held> held;
    held.swap(held_);
    if (!target_)
        return;
    for (const Held& event : held) {
        switch (event.What) {
        case Kind::Post:
            target_->AfterPost(event.Row, event.Before);
            break;
        case Kind::Delete:
            target_->AfterDelete(event.Row);
            break;
        case Kind::BulkUpdate:
            target_->AfterBulkUpdate();
            break;
        }
    }
}
