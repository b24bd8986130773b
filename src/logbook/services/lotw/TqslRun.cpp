#include "logbook/services/lotw/TqslRun.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Exit codes of tqsl(1) that say every contact is at LoTW: 0, and 9 (the new
// ones were uploaded, the others had been before). 8 says nothing went out;
// it counts only when TQSL says the contacts were already uploaded, for
// tqsl also ends with 8 when signing was aborted (no valid certificate).
constexpr int kTqslSuccess = 0;
constexpr int kTqslNoneWritten = 8;
constexpr int kTqslSomeSuppressed = 9;

bool SaysAlreadyUploaded(const QString& output) {
    return output.contains(QLatin1String("already uploaded"), Qt::CaseInsensitive);
}

} // namespace

std::optional<TqslRun::FinalStatus> TqslRun::ReadFinalStatus(const QString& output) {
    // tqsl ends its report with "Final Status: Description (Code)", after a
    // time stamp ("03:52:19 PM: ") when it logs, with no blank before the
    // parenthesis when it writes the line itself.
    static const QRegularExpression line(QStringLiteral("Final Status:\\s*([^\\n(]*)\\((-?\\d+)\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    std::optional<FinalStatus> status;
    auto matches = line.globalMatch(output);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        status = FinalStatus{match.captured(1).trimmed(), match.captured(2).toInt()};
    }
    return status;
}

QString TqslRun::Judge(int exitCode, const QString& output) {
    const std::optional<FinalStatus> status = ReadFinalStatus(output);
    if (!status)
        return QStringLiteral("TQSL ended with code %1 without its final status.").arg(exitCode);
    const auto accepted = [&output](int code) {
        return code == kTqslSuccess || code == kTqslSomeSuppressed ||
               (code == kTqslNoneWritten && SaysAlreadyUploaded(output));
    };
    if (!accepted(exitCode) || !accepted(status->Code))
        return QStringLiteral("TQSL ended with code %1, final status: %2 (%3).")
            .arg(exitCode)
            .arg(status->Description)
            .arg(status->Code);
    return {};
}

TqslRun::TqslRun(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::finished, this, &TqslRun::Finished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish(false, QStringLiteral("TQSL could not be started: ") + process_.errorString());
    });
    connect(&timeout_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        process_.kill();
    });
}

TqslRun::~TqslRun() {
    if (process_.state() != QProcess::NotRunning) {
        disconnect(&process_, nullptr, this, nullptr);
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString TqslRun::Program(const QString& configuredPath) {
    const QString path = configuredPath.trimmed();
    if (!path.isEmpty())
        return QFileInfo(path).isFile() ? path : QString();
    return QStandardPaths::findExecutable(QStringLiteral("tqsl"));
}

QStringList TqslRun::Arguments(const QString& location, const QString& file, bool signOnly) {
    QStringList arguments{QStringLiteral("-x"), QStringLiteral("-d")};
    if (!signOnly)
        arguments << QStringLiteral("-u");
    arguments << QStringLiteral("-a") << QStringLiteral("compliant") << QStringLiteral("-l") << location;
    if (signOnly)
        arguments << QStringLiteral("-o") << SignedFile(file);
    arguments << file;
    return arguments;
}

QString TqslRun::SignedFile(const QString& file) {
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".tq8"));
}

void TqslRun::Start(const QString& program, const QString& location, const QString& file, bool signOnly) {
    if (running_)
        return;
    running_ = true;
    timedOut_ = false;
    cancelled_ = false;
    file_ = file;
    signOnly_ = signOnly;
    if (program.isEmpty()) {
        Finish(false, QStringLiteral("TQSL (tqsl) was not found: install trustedqsl or give its path."));
        return;
    }
    timeout_.start(TimeoutMs);
    process_.start(program, Arguments(location, file, signOnly));
}

void TqslRun::Cancel() {
    if (!running_ || process_.state() == QProcess::NotRunning)
        return;
    cancelled_ = true;
    process_.kill();
}

void TqslRun::Finished(int exitCode, QProcess::ExitStatus status) {
    const QString output = QString::fromLocal8Bit(process_.readAll()).trimmed();
    if (cancelled_) {
        Finish(false, QStringLiteral("TQSL was stopped by Cancel.\n") + output);
        return;
    }
    if (timedOut_) {
        Finish(false, QStringLiteral("TQSL did not finish in %1 s and was stopped.\n%2")
                          .arg(TimeoutMs / 1000)
                          .arg(output));
        return;
    }
    if (status != QProcess::NormalExit) {
        Finish(false, QStringLiteral("TQSL ended abnormally.\n") + output);
        return;
    }
    const QString refusal = Judge(exitCode, output);
    if (!refusal.isEmpty()) {
        Finish(false, refusal + QLatin1Char('\n') + output);
        return;
    }
    if (signOnly_ && QFileInfo(SignedFile(file_)).size() <= 0) {
        Finish(false, QStringLiteral("Error: TQSL file was not created.\n") + output);
        return;
    }
    Finish(true, output);
}

void TqslRun::Finish(bool confirmed, const QString& message) {
    if (!running_)
        return;
    running_ = false;
    timeout_.stop();
    emit Done({confirmed, message});
}
