#include "cluster/skimmer/SkimmerSession.h"

void SkimmerSession::Start(const TelnetLineRouter::Login& login) {
    assembler_.Start(login.OwnCall);
    router_.Start(login);
}

SkimmerSession::Output SkimmerSession::Feed(QByteArrayView bytes) {
    Output out;
    QStringList lines = assembler_.Feed(bytes);
    if (!lines.isEmpty())
        out.Lines = router_.Route(lines);
    if (assembler_.PendingIsPrompt()) {
        const QStringList answers = router_.AnswerPrompt(assembler_.Pending());
        // The text after an answered question starts a line of its own.
        if (!answers.isEmpty()) {
            const QStringList prompt = assembler_.ClosePrompt();
            out.Lines.Append(router_.Route(prompt));
            out.Lines.Answers += answers;
            lines += prompt;
        }
    }
    out.Answers = out.Lines.Answers;
    for (const QString& line : lines) {
        if (const QString call = ClickedCall(line); !call.isEmpty())
            out.ClickedCalls << call;
        else if (const QString spotted = SpottedCall(line); !spotted.isEmpty())
            out.SpottedCalls << spotted;
    }
    return out;
}

QString SkimmerSession::ClickedCall(const QString& line) {
    if (!line.startsWith(QLatin1String("To ALL")))
        return {};
    QString call = line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(8);
    call.remove(QLatin1Char('"'));
    return call.trimmed();
}

QString SkimmerSession::SpottedCall(const QString& line) {
    if (!line.startsWith(QLatin1String("DX de")))
        return {};
    return line.mid(25, 12).trimmed();
}

SkimmerSession::ClickTarget SkimmerSession::TargetOf(const QString& windowClass) {
    struct Rule {
        const char* windowClass;
        ClickTarget target;
    };
    static constexpr Rule rules[] = {
        {"TQuickPanel", ClickTarget::SignalMenu},
        {"TPanel", ClickTarget::CallWhenEmpty},
        {"TVirtualStringTree", ClickTarget::Call},
    };
    for (const Rule& rule : rules) {
        if (windowClass == QLatin1String(rule.windowClass))
            return rule.target;
    }
    return ClickTarget::None;
}
