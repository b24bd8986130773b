#pragma once

struct QsoRecord;

// What a write of the open log tells the rest of the program: the bookkeeping
// after a post and around a delete. A writer without events (imports, copies
// into other logs) tells nobody.
class LogTableEvents {
public:
    virtual ~LogTableEvents() = default;
    // After a row was inserted (inserted true) or updated.
    virtual void AfterPost(const QsoRecord& qso, bool inserted) = 0;
    // Before a row is deleted; an exception cancels the delete.
    virtual void BeforeDelete(const QsoRecord& qso) = 0;
    virtual void AfterDelete(const QsoRecord& qso) = 0;
};
