#pragma once

#include "data/log/LogConfig.h"

#include <QList>
#include <QString>

class ProgressSink;
class TAdm;

// Copies contacts into another log of the list. Each contact is read from the
// log that holds it, so one run may gather contacts of several logs. The
// copies go through the target's writer: they get new keys and their derived
// columns, every other field is kept, and whoever follows the target's
// changes (the worked index) hears of each one. The rows are written in
// transactions of BatchSize; the abort flag (Esc) is checked before each row,
// and the run then commits what it did and ends. A contact that cannot be
// copied is listed with the reason and the others go on.
class LogCopy {
public:
    struct Contact {
        QString Table; // the log table that holds it
        qint64 UnUsedIndex = 0;
    };
    struct Failure {
        Contact Source;
        QString CallSign;
        QString Message;
    };

    LogCopy(TAdm& adm, ProgressSink& progress, bool& abortRequested);

    int BatchSize = 1000;
    int ProgressInterval = 100;

    // The listed keys of one log.
    static QList<Contact> OfTable(const QString& table, const QList<qint64>& keys);

    // Creates the target's table when it does not exist yet, then copies the
    // contacts in their order. Keys no longer in their log are skipped. Throws
    // DatabaseError when the table cannot be created or a batch cannot be
    // committed; Copied then counts the committed rows.
    void Run(const QList<Contact>& contacts, const LogConfig& target);

    int Copied() const { return copied_; }
    // The copies' keys in the target.
    const QList<qint64>& NewKeys() const { return newKeys_; }
    const QList<Failure>& Failures() const { return failures_; }
    bool Aborted() const { return aborted_; }
    // One line per contact that was not copied: its call, log, key and the reason.
    QString FailureReport() const;

private:
    TAdm& adm_;
    ProgressSink& progress_;
    bool& abortRequested_;
    int copied_ = 0;
    QList<qint64> newKeys_;
    QList<Failure> failures_;
    bool aborted_ = false;
};
