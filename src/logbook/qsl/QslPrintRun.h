#pragma once

#include "logbook/qsl/QslPrintQueueLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

class ProgressSink;
class TAdm;
struct QsoRecord;

// "QSL Print": every queued contact ("Q") of a log becomes a line of its
// print-queue file, and a contact is marked sent ("T", today) only once its
// file is saved whole. Contacts that cannot be printed stay queued and are
// listed. The files of one name are kept while the run fills them and saved
// when full or at the end, so a run writes each file once.
class QslPrintRun {
public:
    struct Options {
        QString Folder;       // the queue folder
        bool OneLine = false; // one contact per file after the first of a name
        bool SortByManager = false;
        QslPrintQueueLine::Context Line;
    };

    struct Outcome {
        int Printed = 0;          // contacts marked sent
        QStringList Failures;     // one text per contact left queued
        QStringList WrittenFiles; // full paths, in the order saved
        bool Aborted = false;
    };

    QslPrintRun(TAdm& adm, ProgressSink& progress, bool& abortRequested)
        : adm_(adm), progress_(progress), abortRequested_(abortRequested) {}

    // The current log's queued contacts, in date order. A failure of the log
    // itself throws DatabaseError; the files saved before it stay, and their
    // contacts stay queued.
    Outcome Run(const Options& options);

    // "QSO: ", CR LF, then call, date and time: how a contact is named in a failure.
    static QString ContactText(const QsoRecord& qso);

private:
    // A queue file being filled: its lines and the contacts in it.
    struct OpenFile {
        QString Name;
        int ChainLength = 0; // files of the name's chain, this one included once saved
        QStringList Lines;
        QList<qint64> Keys;
        QStringList Contacts; // ContactText of each key
        QString Error;        // the existing file could not be read: nothing goes in
    };

    void Queue(const QsoRecord& qso, const Options& options, Outcome& outcome);
    void Save(OpenFile& file, Outcome& outcome);

    TAdm& adm_;
    ProgressSink& progress_;
    bool& abortRequested_;
    QString folder_;
    std::map<QString, OpenFile> open_; // by base name
    QList<qint64> saved_; // saved, not yet marked
    QStringList savedContacts_;
};
