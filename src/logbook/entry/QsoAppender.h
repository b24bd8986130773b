#pragma once

#include "core/QsoRecord.h"

#include <QtGlobal>

// Where a saved contact goes: the current log's write path. AppendQso stores
// the row (the write path may adjust derived columns in place) and returns its
// new key; it throws DatabaseError when the row could not be stored.
class QsoAppender {
public:
    virtual ~QsoAppender() = default;
    virtual qint64 AppendQso(QsoRecord& record) = 0;
};
