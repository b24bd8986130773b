#include "cluster/telnet/TelnetSession.h"

void TelnetSession::Start(const TelnetLineRouter::Login& login) {
    protocol_.Reset();
    assembler_.Start(login.OwnCall);
    router_.Start(login);
}

void TelnetSession::Route(const QStringList& lines, Output& out) {
    if (lines.isEmpty())
        return;
    const TelnetLineRouter::Batch batch = router_.Route(lines);
    for (const QString& answer : batch.Answers)
        out.ToNode += TelnetProtocol::CommandLine(answer);
    out.Lines.Append(batch);
}

TelnetSession::Output TelnetSession::Feed(QByteArrayView bytes) {
    Output out;
    const TelnetProtocol::Result result = protocol_.Feed(bytes);
    out.ToNode = result.Replies;
    Route(assembler_.Feed(result.Data), out);
    if (assembler_.PendingIsPrompt()) {
        const QStringList answers = router_.AnswerPrompt(assembler_.Pending());
        for (const QString& answer : answers)
            out.ToNode += TelnetProtocol::CommandLine(answer);
        // The node's next text answers ours: it starts a line of its own.
        if (!answers.isEmpty())
            Route(assembler_.ClosePrompt(), out);
        else
            out.Prompt = assembler_.Pending();
    }
    return out;
}

TelnetSession::Output TelnetSession::ClosePrompt() {
    Output out;
    Route(assembler_.ClosePrompt(), out);
    return out;
}

TelnetSession::Output TelnetSession::Flush() {
    Output out;
    Route(assembler_.Flush(), out);
    return out;
}
