#pragma once

#include "logbook/edit/QsoGlobalEdit.h"

#include <QList>
#include <QString>

class LogTableWriter;
class ProgressSink;
class SqlExecutor;

// Writes a global edit into listed contacts of one log in one transaction by
// the write path's rules (LogBulkUpdate): every contact is changed or, after
// Esc or a database error, none is. A contact that cannot be changed (a text
// too long for its column, a time that does not read) keeps what it had and
// is listed with the reason; the others go on. The log's listeners (the worked
// index) hear of the run once at its end. Keys are the rows' own UnUsedIndex
// in this log, so no other contact is ever reached through them.
class GlobalEditRun {
public:
    struct Failure {
        qint64 Key = 0;
        QString CallSign;
        QString Message;
    };

    GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                  bool& abortRequested);

    int FlushEvery = 2000;
    int ReadEvery = 1000;
    int ProgressInterval = 500;

    // Keys no longer in the log are skipped. Throws DatabaseError when the
    // rows cannot be written; nothing is changed then.
    void Run(const QsoGlobalEdit& edit, const QList<qint64>& keys);

    // The contacts changed, in ascending key order; empty after Esc.
    const QList<qint64>& Changed() const { return changed_; }
    const QList<Failure>& Failures() const { return failures_; }
    bool Aborted() const { return aborted_; }
    // One line per failed contact: its call, key and the reason.
    QString FailureReport() const;

private:
    const SqlExecutor& logs_;
    LogTableWriter& writer_;
    ProgressSink& progress_;
    bool& abortRequested_;
    QList<qint64> changed_;
    QList<Failure> failures_;
    bool aborted_ = false;
};
