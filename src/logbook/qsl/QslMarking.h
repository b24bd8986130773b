#pragma once

#include <QDate>
#include <QList>
#include <QString>

class ProgressSink;
class TAdm;
struct QsoRecord;

// The QSL marks the log grids' menus set on many contacts at once, by the
// operation codes of the log grid's menu.
enum class QslMark {
    MarkThisQso = 1,
    QslInfo = 2,
    Received = 3,
    ReceivedQueued = 4,
    Sent = 5,
    Queued = 6,
    WasntSent = 7,
    DoNotSend = 8,
    DeleteRecord = 9,
    Printed = 11,
    ReceivedViaBureau = 12,
    ReceivedViaDirect = 13,
    ReceivedViaElectronic = 14,
    ReceivedViaManager = 15,
    SentViaBureau = 16,
    SentViaDirect = 17,
    SentViaElectronic = 18,
    SentViaManager = 19,
    ReceivedViaGlobalQsl = 20,
    SentViaGlobalQsl = 21,
};

// One contact to mark: its log table and its own key there.
struct QslMarkTarget {
    QString Table;
    qint64 Key = 0;
};

// Marks a range of contacts in one transaction by the write path's rules
// (LogBulkUpdate; deletes through the logs' writers): either every contact is
// marked or, when a write fails, none is and the error is thrown. Esc (the
// abort flag, checked before each contact) stops the run and keeps the
// contacts marked so far. What the writes tell the rest of the program (the
// worked index, the record count) is told only once the transaction is
// committed, once per log for the marks.
class QslMarking {
public:
    // The texts of "QSL info": QSLInfo and QSLManager.
    struct InfoTexts {
        QString Info;
        QString Via;
    };

    // Writes the operation's columns into the row; false for DeleteRecord,
    // which writes nothing. Dates are the local day given.
    static bool Apply(QslMark mark, QsoRecord& qso, const QDate& today, const InfoTexts& info = {});

    QslMarking(TAdm& adm, ProgressSink& progress, bool& abortRequested)
        : adm_(adm), progress_(progress), abortRequested_(abortRequested) {}

    // Returns the number of contacts marked (or deleted); contacts no longer
    // in their log are skipped. Throws DatabaseError.
    int Run(QslMark mark, const QList<QslMarkTarget>& targets, const QDate& today, const InfoTexts& info = {});
    bool Aborted() const { return aborted_; }

    int ProgressInterval = 500;
    int ReadEvery = 1000;

private:
    TAdm& adm_;
    ProgressSink& progress_;
    bool& abortRequested_;
    bool aborted_ = false;
};
