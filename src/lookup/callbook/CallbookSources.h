#pragma once

#include "lookup/callbook/TFindCallbook.h"

#include <QString>

// The call-book sources on this machine, asked by the call analysis in their
// fixed order. An error a source does not handle itself is thrown: the
// analysis stops there and the error is shown.
class CallbookSources {
public:
    virtual ~CallbookSources() = default;
    virtual void AskAll(const QString& call, TFindCallbook& answer) = 0;
};
