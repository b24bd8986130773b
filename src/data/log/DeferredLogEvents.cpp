#include "data/log/DeferredLogEvents.h"

void DeferredLogEvents::AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) {
    held_.push_back({qso, before, false});
}

void DeferredLogEvents::BeforeDelete(const QsoRecord& qso) {
    if (target_)
        target_->BeforeDelete(qso);
}

void DeferredLogEvents::AfterDelete(const QsoRecord& qso) {
    held_.push_back({qso, std::nullopt, true});
}

void DeferredLogEvents::Flush() {
    std::vector<Held> held;
    held.swap(held_);
    if (!target_)
        return;
    for (const Held& event : held) {
        if (event.Deleted)
            target_->AfterDelete(event.Row);
        else
            target_->AfterPost(event.Row, event.Before);
    }
}
