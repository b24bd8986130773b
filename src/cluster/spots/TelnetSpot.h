#pragma once

#include <QString>

// One row of the telnet spot table.
struct TelnetSpot {
    QString Spotter;
    QString DX;
    QString Comments;
    double Freq = 0;      // kHz, one decimal
    QString Time;         // "hhmm" UTC
    int MinuteOfDay = -1; // the same as minutes since 00:00, -1 when Time is no time
    QString Modename;     // band-plan mode, "?" outside the plan
    QString Trcvrmode;    // rig mode, "USB" outside the plan
    int Preferred = 0;    // kHz
    QString Bandname;     // MHz text ("14")
    int DXCC = -1;        // worked status of the country (0 new country ... 5 worked, -1 other)
    QString Hint;         // "", "*" or "*!"
    int ID = 0;
    QString MMVARImode;
    QString uset; // "L" LoTW user, then "E" eQSL user
    int NeedToWork = 0;
    QString QSL; // "QSL", "0", or empty when not looked up
    QString QSLB;
    QString QSLM;
};

#include <QMetaType>
Q_DECLARE_METATYPE(TelnetSpot)
