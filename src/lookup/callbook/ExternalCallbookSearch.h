#pragma once

#include <QString>
#include <QStringList>

// The outside call-book databases listed in ExtCallbook.vaz, asked through
// their search library: the answer text of every listed database that knows
// the call, in the list's order. The empty default stands until the list and
// the library are plugged into the chain.
class ExternalCallbookSearch {
public:
    virtual ~ExternalCallbookSearch() = default;
    virtual QStringList SearchAll(const QString& call) = 0;
};
