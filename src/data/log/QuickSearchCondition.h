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
    // The same rows for a read that walks the date index from its end and
    // stops after a screenful: the unary plus keeps the engine from answering
    // the range from the Call index (and sorting every match), while Call
    // keeps its collation.
    static LogCondition BaseCallStartsWithWalkingDates(const QString& text);
};
