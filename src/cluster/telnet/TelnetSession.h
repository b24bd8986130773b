#pragma once

#include "cluster/telnet/TelnetLineAssembler.h"
#include "cluster/telnet/TelnetLineRouter.h"
#include "cluster/telnet/TelnetProtocol.h"

#include <QByteArray>
#include <QByteArrayView>

// One connection's text handling without the socket: received bytes in, the
// routed lines and the bytes for the node out.
class TelnetSession {
public:
    struct Output {
        QByteArray ToNode; // negotiation replies and login answers, in order
        TelnetLineRouter::Batch Lines;
        // A question the node asks without ending its line ("Please enter your name: "),
        // shown until its line is complete.
        QString Prompt;
    };

    void Start(const TelnetLineRouter::Login& login);
    Output Feed(QByteArrayView bytes);
    // The text still waiting for its line end, routed as a line of its own.
    Output Flush();
    // The node was answered: a question still waiting for its line end is a line of its own.
    Output ClosePrompt();

private:
    void Route(const QStringList& lines, Output& out);

    TelnetProtocol protocol_;
    TelnetLineAssembler assembler_;
    TelnetLineRouter router_;
};
