#pragma once

#include "data/log/LogCondition.h"

#include <QString>

// The quick search's condition: the contacts whose base call (column Call)
// begins with a text. It is a range on Call, which the log's index on that
// column answers without reading the table; Call compares without letter
// case, so the range is case-blind like the rest of the log's texts.
class QuickSearchCondition {
public:
    // An empty text gives every contact that has a base call.
    static LogCondition BaseCallStartsWith(const QString& text);
};
