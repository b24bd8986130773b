#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The telnet layer of a cluster connection: takes the negotiation out of the
// received bytes and answers it. The terminal type is offered as "dumb"; every
// other option either side proposes is refused. A command split across reads
// is finished by the next read; IAC IAC is one 0xFF data byte; NUL is dropped.
// A subnegotiation (IAC SB ... IAC SE) that runs past its length limit was
// none: its bytes are read again as text.
class TelnetProtocol {
public:
    struct Result {
        QByteArray Data;    // the bytes the node meant as text
        QByteArray Replies; // what goes back to the node at once
    };

    Result Feed(QByteArrayView bytes);
    void Reset();

    // A command as it goes on the wire: control characters removed, one CR LF at its end.
    static QByteArray CommandLine(const QString& text);

    static constexpr char TerminalType[] = "dumb";

private:
    enum class State { Text, Command, Option, Sub, SubCommand };
    void Step(char c, Result& result);
    void Answer(unsigned char verb, unsigned char option, QByteArray& replies);
    void FinishSub(QByteArray& replies);
    void ReadSubAsText(Result& result);

    State state_ = State::Text;
    unsigned char verb_ = 0;
    QByteArray sub_; // the bytes after IAC SB as received
};
