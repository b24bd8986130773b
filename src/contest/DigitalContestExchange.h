#pragma once

#include <QString>

// The exchange of the digital contest panel: the serial number and the two
// texts of the chosen contest, the report before them, and the contest's two
// templates filled with them.
class DigitalContestExchange {
public:
    struct Parts {
        int Kind = 1;     // "CHKNUM_TX1": 1 number, 2 number+last, 3 last, 4 first+number+last
        QString Number;   // as shown, "007"
        QString TextFirst;
        QString TextLast;
        bool UseRst = false;
        QString Rst;
    };

    struct Station {
        QString Name, Qth;                    // the other station, from the entry panel
        QString MyCall, MyName, MyQth, MyGrid; // the own station
    };

    static QString Exchange(const Parts& parts);
    // The exchange given twice, after the report when it is sent: "599 007 007".
    static QString Doubled(const Parts& parts);
    // The tokens of a template, each replaced wherever it stands and in any
    // letter case, in a fixed order; "<CTIME>" stays for the sender.
    static QString Fill(const QString& text, const Parts& parts, const Station& station);

    // A received exchange as it is logged: with the report in use, letters and
    // digits in upper case, other characters as single blanks, and the report
    // put in front when it is not there yet ("015" -> "599 015").
    static QString NormalizeReceivedNumber(const QString& text, bool useRst, const QString& rst);
};
