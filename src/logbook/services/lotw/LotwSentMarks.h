#pragma once

#include <QList>

class TAdm;

// Marks the current log's contacts that TQSL took as sent to LoTW, by their
// keys, in one transaction: all of them or, when a write fails, none (the
// DatabaseError is thrown). Returns the number marked.
int MarkSentToLotw(TAdm& adm, const QList<qint64>& keys);
