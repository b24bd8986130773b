#pragma once

#include <QtGlobal>

struct QsoRecord;

// What a write of the open log tells the rest of the program: the bookkeeping
// after a post and around a delete. A writer without events (imports, copies
// into other logs) tells nobody.
class LogTableEvents {
public:
    virtual ~LogTableEvents() = default;
    // After a row was inserted or updated; recordCount is the table's rows now.
    virtual void AfterPost(const QsoRecord& qso, qint64 recordCount) = 0;
    // Before a row is deleted; an exception cancels the delete.
    virtual void BeforeDelete(const QsoRecord& qso) = 0;
    virtual void AfterDelete(qint64 recordCount) = 0;
};
