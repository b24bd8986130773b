#include "platform/ProcessHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Waits for the process while the windows keep painting; user input waits.
void WaitForEnd(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString ExeNameOf(const QString& processFolder) {
    const QString target = QFile::symLinkTarget(processFolder + "/exe");
    if (!target.isEmpty())
        return QFileInfo(target.section(QLatin1String(" (deleted)"), 0, 0)).fileName();
    // Processes of other users hide their exe; their command line is readable.
    QFile commandLine(processFolder + "/cmdline");
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArray first = commandLine.readAll().split('\0').value(0);
        if (!first.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    return QString();
}

} // namespace

bool RunProgram(const QString& commandLine, bool wait, QString* error) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program to start");
        return false;
    }
    const QString program = arguments.takeFirst();
    if (!wait) {
        if (QProcess::startDetached(program, arguments))
            return true;
        if (error)
            *error = QStringLiteral("Cannot start %1").arg(program);
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    WaitForEnd(process);
    return true;
}

bool ShellExecuteAndWait(const QString& fileName, const QString& parameters, int& exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(fileName, QProcess::splitCommand(parameters));
    if (!process.waitForStarted()) {
        exitCode = 1;
        return false;
    }
    WaitForEnd(process);
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
    return true;
}

QList<RunningProcess> ListRunningProcesses(const QString& procRoot) {
    QList<RunningProcess> processes;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString name = ExeNameOf(procRoot + '/' + entry);
        if (!name.isEmpty())
            processes.append({name, pid});
    }
    return processes;
}

bool IsProgramRunning(const QString& exeName) {
    const QList<RunningProcess> processes = ListRunningProcesses();
    for (const RunningProcess& process : processes) {
        if (process.ExeName.compare(exeName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool OpenUrlInBrowser(const QString& url) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

QString GetSpecialFolder(SpecialFolder folder) {
    QStandardPaths::StandardLocation location = QStandardPaths::GenericDataLocation;
    switch (folder) {
    case SpecialFolder::AppData:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case SpecialFolder::LocalAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    case SpecialFolder::Documents:
        location = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolder::Desktop:
        location = QStandardPaths::DesktopLocation;
        break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    return path;
}
