#pragma once

#include "cluster/telnet/TelnetLineAssembler.h"
#include "cluster/telnet/TelnetLineRouter.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The text of one CW Skimmer connection without the socket: received bytes
// in; out the login answers, the lines for the node window and the spot
// parser, and the calls its reports name. Lines are assembled and the login
// is answered as on a cluster node.
class SkimmerSession {
public:
    struct Output {
        QStringList Answers; // each goes out as one command
        TelnetLineRouter::Batch Lines;
        // Calls of "To ALL" click reports, in order.
        QStringList ClickedCalls;
        // Calls of "DX de" lines, in order.
        QStringList SpottedCalls;
    };

    void Start(const TelnetLineRouter::Login& login);
    Output Feed(QByteArrayView bytes);

    // The call a click report ("To ALL ..." line) names: its 9th blank-separated
    // word without double quotes; empty for any other line.
    static QString ClickedCall(const QString& line);
    // The call of a "DX de" line: its characters 26 to 37, trimmed; empty for any other line.
    static QString SpottedCall(const QString& line);

    // Where a clicked call goes, by the class of CW Skimmer's window under the pointer.
    enum class ClickTarget {
        SignalMenu,    // the signal display: a menu offers the call for the call, name or QTH field
        CallWhenEmpty, // a panel: the call field takes it when empty
        Call,          // the spot list: the call field takes it
        None,
    };
    static ClickTarget TargetOf(const QString& windowClass);
    // The window class of another program cannot be asked for on Linux: a
    // click report counts as one from CW Skimmer's spot list.
    static constexpr char AssumedWindowClass[] = "TVirtualStringTree";

private:
    TelnetLineAssembler assembler_;
    TelnetLineRouter router_;
};
