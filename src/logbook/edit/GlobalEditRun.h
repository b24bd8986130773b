#pragma once

#include "logbook/edit/QsoGlobalEdit.h"

#include <QList>
#include <QString>

class LogTableWriter;
class ProgressSink;
class SqlExecutor;

// Writes a global edit into listed contacts of one log through the log's
// writer, in transactions of BatchSize rows, so a large selection neither
// holds one long transaction nor commits every row alone. A contact that
// cannot be changed (a text too long for its column, a time that does not
// read, a database error) keeps what it had and is listed with the reason;
// the others go on. The abort flag (Esc) is checked before each row: the run
// then commits what it did and ends. Keys are the rows' own UnUsedIndex in
// this log, so no other contact is ever reached through them.
class GlobalEditRun {
public:
    struct Failure {
        qint64 Key = 0;
        QString CallSign;
        QString Message;
    };

    GlobalEditRun(const SqlExecutor& logs, LogTableWriter& writer, ProgressSink& progress,
                  bool& abortRequested);

    int BatchSize = 2000;
    int ProgressInterval = 200;

    // Keys no longer in the log are skipped. Throws DatabaseError when a batch
    // cannot be committed; Changed then holds the committed rows.
    void Run(const QsoGlobalEdit& edit, const QList<qint64>& keys);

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
