#pragma once

#include <QDate>
#include <QString>

// One earlier contact with the station being entered, copied from a log of
// the open log set; LogName and LogIndex name that log.
struct PreviousQso {
    qint64 UnUsedIndex = 0;
    QString CallSign;
    QDate QSODate;
    QString QSOTime;
    QString QSOBand;
    QString QSOMode;
    QString QSOReportSent;
    QString QSOReportRecived;
    QString OMName;
    QString OMQTH;
    QString QSLManager;
    QString QSLSentAdv;
    QString QSLRec;
    QString DXCCPrefix;
    QString AwardsEx;
    QString DigiBand;
    QString Grid;
    QString IOTA;
    QString MainPrefix;
    QString Continent;
    QString CQZone;
    QString ITUZone;
    QString PROP_MODE;
    QString SAT_NAME;
    QString SAT_MODE;
    QDate LoTWrDate; // null unless the log's date is set
    QDate QSLRecDate;
    QDate QSLSentDate;
    QString Marker;
    QString QSOAddInfo;
    QString State;
    QString State1;
    QString State2;
    QString State3;
    QString State4;
    QString QSLInfo;
    QString QSL_RCVD_VIA;
    QString QSL_SENT_VIA;
    bool NoCalcDXCC = false;
    bool ValidDX = false;
    QString LoTWRec;
    QString LoTWSent;
    QString QSLReceQSLcc;
    QString sDBName;
    int Index = 0;
};
