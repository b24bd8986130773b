#pragma once

#include "core/QsoRecord.h"
#include "data/log/LogTableEvents.h"

#include <optional>
#include <vector>

// Holds back what writes inside a transaction tell the rest of the program
// until the transaction is committed: Flush passes the posts and deletes on,
// in order; a rolled-back transaction drops them, so nobody counts rows that
// were never stored. The question before a delete (which may refuse it) is
// passed on at once.
class DeferredLogEvents : public LogTableEvents {
public:
    explicit DeferredLogEvents(LogTableEvents* target) : target_(target) {}

    void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) override;
    void BeforeDelete(const QsoRecord& qso) override;
    void AfterDelete(const QsoRecord& qso) override;
    void AfterBulkUpdate() override;

    void Flush();
    void Discard() { held_.clear(); }

private:
    enum class Kind { Post, Delete, BulkUpdate };
    struct Held {
        QsoRecord Row;
        std::optional<QsoRecord> Before;
        Kind What = Kind::Post;
    };
    LogTableEvents* target_;
    std::vector<Held> held_;
};
