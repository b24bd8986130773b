#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// What the tokens of a contest message stand for at the moment it is expanded.
struct ContestMacroValues {
    QString Rst;    // "RSTSent"
    QString Number; // the serial number, "000" form
    bool UseRst = false;
    bool Cut9 = false; // 9 by n
    bool Cut0 = false; // 0 by t
    bool Cut1 = false; // 1 by a
    QTime LogTime;
    QString Call;
    QString MyCall;
    QString TextFirst;
    QString TextLast;
    QString Test; // the contest call
    QString Nr;   // the sent exchange, already expanded for sending
};

// The contest window's message texts and numbers.
namespace ContestMacro {

// Replaces the tokens <RST>, <NUMBER>, <CR>, <LF>, <CTIME>, <CALL>, <MYCALL>,
// <TEXTFIRST>, <TEXTLAST>, <TEST> and <NR>, ignoring letter case. The text is
// read once from left to right, so a value put in is never read as a token.
// Cut numbers (9 by n, 0 by t, 1 by a) change the report and serial number
// only when the text is for sending.
QString ExpandMacro(const QString& text, const ContestMacroValues& values, bool forSending);

// The key number of message n: in search mode F3 and F5 have texts of their
// own under 300 and 500.
int MacroNumber(int n, bool runMode);

// The serial number with at least three digits: 001, 042, 1000.
QString SerialNumberText(int number);

// The received exchange as logged: report, a blank and number when reports
// are part of the exchange, else the number alone.
QString ReceivedExchange(const QString& rstReceived, const QString& number, bool useRst);

// The token rows "Edit Macros" lists for the contest window's messages;
// without "<NR>" for the exchange templates, which cannot hold it.
QStringList TokenRows(bool withNr);

} // namespace ContestMacro
