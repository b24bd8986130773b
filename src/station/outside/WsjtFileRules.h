#pragma once

#include <QString>
#include <QStringList>

// What the lines of the WSJT programs' files tell the entry. Lines come
// newest first; a message is split into blank-separated words (up to 10).

// The last line of WSJT-X's wsjtx_status.txt, fields split at ";": field 2 the
// DX call, field 4 the mode ("JT9" when missing or empty, also without a line).
struct WsjtxStatus {
    QString DxCall;
    QString Mode;
};
WsjtxStatus ParseWsjtxStatus(const QString& lastLine);

// A finding of ALL.TXT.
struct WsjtHeard {
    enum class Kind { Nothing, Report, Grid };
    Kind What = Kind::Nothing;
    QString Value; // the report value ("-15" of "R-15") or the locator
};

// A message the DX sent, as its words w1 w2 w3: the report it gives the
// operator ("myCall dxCall -15", also "R-15"), or its locator to the operator
// or in its CQ ("CQ dxCall JO62"); never a word holding "73" as report or
// locator.
WsjtHeard WsjtxHeardFromDx(const QStringList& words, const QString& myCall, const QString& dxCall);

// The newest received message of WSJT-X's ALL.TXT that gives the report the
// DX sent us or the DX's locator. myCall is the operator's call, dxCall the
// call of the status file.
WsjtHeard ScanWsjtxReceived(const QStringList& newestFirst, const QString& myCall, const QString& dxCall);
// The report of the newest message WSJT-X sent, when it went to the DX with
// a report (never a word holding "73"); Nothing otherwise.
WsjtHeard ScanWsjtxSent(const QStringList& newestFirst, const QString& myCall, const QString& dxCall);

// The newest decoded message of WSJT 6's ALL.TXT that gives the DX's report
// or locator.
WsjtHeard ScanWsjt6Received(const QStringList& newestFirst, const QString& myCall, const QString& dxCall);

// What the newest message WSJT 6 sent tells.
struct Wsjt6Sent {
    enum class Kind {
        Nothing,
        CallWithLocator, // the operator calls DxCall with the locator
        OwnCq,           // the operator's CQ
        Report,          // the operator sends DxCall the report
    };
    Kind What = Kind::Nothing;
    QString Mode;
    QString MyCall;
    QString DxCall;
    QString Report;
};
Wsjt6Sent ScanWsjt6Sent(const QStringList& newestFirst);

// A logged contact of WSJT 6's WSJT.LOG line (comma text: field 2 the call,
// field 3 the locator, field 5 the mode); an empty Call for a short line.
struct Wsjt6LogLine {
    QString Call;
    QString Grid;
    QString Mode;
};
Wsjt6LogLine ParseWsjt6LogLine(const QString& line);
