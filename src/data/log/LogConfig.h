#pragma once

#include <QString>

// One log of the log list: a row of Aconfig. The service passwords are held
// here in the clear but stored only in the secret store.
struct LogConfig {
    qint64 Index = 0; // 0 until the row is stored
    QString LogName;
    QString LogFileName; // the log table's name
    QString CallSign;
    QString Name;
    QString QTH;
    double Latitude = 0.0;  // north positive
    double Longitude = 0.0; // west positive
    qint16 ITUZone = 0;
    qint16 CQZone = 0;
    QString LogSet;
    QString Grid;
    QString QSLInfo;
    QString HRDUserName;
    QString HRDPassword;
    QString EQSLUserName;
    QString EQSLPassword;
    QString ELotWUserName;
    QString ELotWPassword;
    QString QRZCOMUserName;
    QString QRZCOMPassword;
    QString HamQTHUserName;
    QString HamQTHPassword;
    bool AddHRDlognet = false;
    bool AddeQSLlog = false;

    bool operator==(const LogConfig&) const = default;
};
