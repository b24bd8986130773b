#pragma once

#include "lookup/callbook/TFindCallbook.h"

#include <QString>

// One call-book source of the chain: completes the answer for the call by its
// own switch and merge rule. Errors it does not handle itself are thrown.
class CallbookSource {
public:
    virtual ~CallbookSource() = default;
    virtual void Find(const QString& call, TFindCallbook& answer) = 0;
};
