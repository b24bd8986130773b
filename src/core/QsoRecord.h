#pragma once

#include <QDate>
#include <QString>

// One row of a log table, in column order. Yes/No columns are plain bools
// here; the write path turns them into the stored -1/0.
struct QsoRecord {
    qint64 UnUsedIndex = 0; // 0 until the row is stored
    QString CallSign;
    QDate QSODate;
    QString QSOTime; // "hh:nn"
    QString QSOBand;
    QString QSOMode;
    QString QSOReportSent;
    QString QSOReportRecived;
    QString OMName;
    QString OMQTH;
    QString State;
    QString Grid;
    QString IOTA;
    QString QSLManager;
    bool QSLSent = false;
    QString QSLSentAdv;
    QDate QSLSentDate;
    bool QSLRec = false;
    QDate QSLRecDate;
    QString MainPrefix;
    QString DXCCPrefix;
    QString QSOAddInfo;
    qint32 Marker = 0;
    bool ManualSet = false;
    double DigiBand = 0.0;
    QString Continent;
    QString ShortNote;
    bool QSLReceQSLcc = false;
    bool LoTWRec = false;
    QDate LoTWRecDate;
    bool LoTWSent = false;
    QString QSLInfo;
    QString Call;
    QString State1;
    QString State2;
    QString State3;
    QString State4;
    QString WPX;
    QString CQZone;
    QString ITUZone;
    QString AwardsEx;
    bool ValidDX = false;
    QString SAT_NAME;
    QString SAT_MODE;
    QString PROP_MODE;
    QString DXCC;
    QString QSL_RCVD_VIA;
    QString QSL_SENT_VIA;
    QString USERS;
    bool NoCalcDXCC = false;

    bool operator==(const QsoRecord&) const = default;
};
