#include "cluster/telnet/TelnetSession.h"

void TelnetSession::Start(const TelnetLineRouter::Login& login) {
    protocol_.Reset();
    assembler_.Clear();
    router_.Start(login);
}

void TelnetSession::Route(const QStringList& lines, Output& out) {
    if (lines.isEmpty())
        return;
    out.Lines = router_.Route(lines);
    for (const QString& answer : out.Lines.Answers)
        out.ToNode += TelnetProtocol::CommandLine(answer);
}

TelnetSession::Output TelnetSession::Feed(QByteArrayView bytes) {
    Output out;
    const TelnetProtocol::Result result = protocol_.Feed(bytes);
    out.ToNode = result.Replies;
    Route(assembler_.Feed(result.Data), out);
    if (assembler_.PendingIsPrompt()) {
        out.Prompt = assembler_.Pending();
        for (const QString& answer : router_.AnswerPrompt(out.Prompt))
            out.ToNode += TelnetProtocol::CommandLine(answer);
    }
    return out;
}

TelnetSession::Output TelnetSession::Flush() {
    Output out;
    Route(assembler_.Flush(), out);
    return out;
}
