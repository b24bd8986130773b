#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The new-QSO panel's fields as they stand when the operator saves: what the
// save checks and turns into a log row. Texts are as typed.
struct QsoEntry {
    QString Calling;
    QString Band;
    QString Mode;
    QString Reportsent;
    QString Reportrcvd;
    QString Name;
    QString QTH;
    QString State;
    QString State1;
    QString State2;
    QString State3;
    QString State4;
    QString IOTA;
    QString SQLVia;
    QString mGrid;
    QString MNotesForQSO;
    QString eWorked;
    // Info panel, filled by the call analysis.
    QString mCQ;
    QString mITU;
    QString mContinent;
    QString mMainPrefix;
    QString mDxPrefix;
    int Dxcc = 0; // the DXCC number kept beside mDxPrefix
    QDate mDate;
    QTime mTime;
    bool SaveTimeUTC = false; // enabled and checked
    int QslSentIndex = 3;     // cbQSLSent; -1 none
    int QslSentViaIndex = 0;  // cbQSL_SENT_VIA; -1 none
    bool MarkThisQSO = false;
    bool SwlMode = false; // cbSWLMode: the panel stays filled after a save
    QString QslInfoSwl;   // stored setting "QSLinfoSWL"
};
