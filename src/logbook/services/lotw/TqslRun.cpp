#include "logbook/services/lotw/TqslRun.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Exit codes of tqsl(1): the QSOs were duplicates of ones already uploaded
// (all of them, or some beside the new ones).
bool TqslAlreadyUploaded(int code) {
    return code == 8 || code == 9;
}

QString TqslFinalStatus(const QString& output) {
    static const QRegularExpression line(QStringLiteral("^\\s*Final Status:(.*)$"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::CaseInsensitiveOption);
    QString status;
    auto matches = line.globalMatch(output);
    while (matches.hasNext())
        status = matches.next().captured(1).trimmed();
    return status;
}

} // namespace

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
    file_ = file;
    signOnly_ = signOnly;
    if (program.isEmpty()) {
        Finish(false, QStringLiteral("TQSL (tqsl) was not found: install trustedqsl or give its path."));
        return;
    }
    timeout_.start(TimeoutMs);
    process_.start(program, Arguments(location, file, signOnly));
}

void TqslRun::Finished(int exitCode, QProcess::ExitStatus status) {
    const QString output = QString::fromLocal8Bit(process_.readAll()).trimmed();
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
    const QString finalStatus = TqslFinalStatus(output);
    const bool statusError = finalStatus.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
                             finalStatus.contains(QLatin1String("fail"), Qt::CaseInsensitive) ||
                             finalStatus.contains(QLatin1String("cancel"), Qt::CaseInsensitive);
    const bool codeOk = exitCode == 0 || TqslAlreadyUploaded(exitCode);
    if (!codeOk || statusError) {
        Finish(false, QStringLiteral("TQSL ended with code %1.\n%2").arg(exitCode).arg(output));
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
