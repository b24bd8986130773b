#pragma once

#include "data/log/LogConfig.h"

#include <QList>

class LogTableWriter;
class TAdm;

// Copies contacts of one log into another log of the list. The copies get new
// keys and their derived columns; every other field is kept.
class LogCopy {
public:
    // Creates the target's table when it does not exist yet, then appends the
    // listed contacts of source in one transaction: all of them or none. Keys
    // no longer in the source are skipped. Returns the number copied; throws
    // DatabaseError.
    static int CopyContacts(TAdm& adm, const LogTableWriter& source, const QList<qint64>& keys,
                            const LogConfig& target);
};
