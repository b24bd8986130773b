#pragma once

#include <QList>

class ProgressSink;
class TAdm;

// Marks the current log's contacts that TQSL took as sent to LoTW, by their
// keys, in one transaction: all of them or, when a write fails, none (the
// DatabaseError is thrown). The keys done go to progress. Returns the number marked.
int MarkSentToLotw(TAdm& adm, const QList<qint64>& keys, ProgressSink& progress);
