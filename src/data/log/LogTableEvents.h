#pragma once

#include <optional>

struct QsoRecord;

// What a write of a log table tells the rest of the program: the bookkeeping
// after a post and around a delete. A writer without events tells nobody.
class LogTableEvents {
public:
    virtual ~LogTableEvents() = default;
    // After a row was inserted (before empty) or updated (before the row as
    // it was stored until then).
    virtual void AfterPost(const QsoRecord& qso, const std::optional<QsoRecord>& before) = 0;
    // Before a row is deleted; an exception cancels the delete.
    virtual void BeforeDelete(const QsoRecord& qso) = 0;
    virtual void AfterDelete(const QsoRecord& qso) = 0;
    // After a bulk run rewrote many rows and committed them: told once in
    // place of a post per row, so listeners read the log again once.
    virtual void AfterBulkUpdate() {}
};
