/*
 * Starts programs, looks up running ones in a Linux proc tree, and wraps Qt's calls for opening
 * addresses and finding standard folders. RunProgram and ShellExecuteAndWait share StartWatched,
 * which tells the program's end through a callback. The process queries read the numeric folders
 * under procRoot and take names from the exe link and the first word of the command line. A
 * process may end between two reads, so an entry that cannot be read is passed over or taken as
 * gone.
 */
#include "platform/ProcessHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Starts the program watched; the process object deletes itself once the
// program has ended and `finished` has been told.
bool StartWatched(const QString& program, const QStringList& arguments, ProgramFinished finished,
                  QString* error) {
    auto process = std::make_unique<QProcess>();
    // The program's output goes to this process's own channels; nothing here reads it, so it would
    // otherwise pile up in the process object.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // Blocks until the start has succeeded or failed, so that the result can be returned. On
    // failure the unique_ptr deletes the process and the callback is not called.
    if (!process->waitForStarted()) {
        if (error)
            *error = process->errorString();
        return false;
    }
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::finished, running,
                     [running, finished = std::move(finished)](int exitCode, QProcess::ExitStatus status) {
                         running->deleteLater();
                         // After a crash the exit code means nothing, so 1 is reported as a plain
                         // failure.
                         if (finished)
                             finished(status == QProcess::NormalExit ? exitCode : 1);
                     });
    return true;
}

QString CommandFirstWord(const QString& processFolder) {
    QFile commandLine(processFolder + "/cmdline");
    if (!commandLine.open(QIODevice::ReadOnly))
        return QString();
    // The words in cmdline are separated by zero bytes. A kernel thread has an empty cmdline and
    // gives an empty string.
    return QString::fromLocal8Bit(commandLine.readAll().split('\0').value(0));
}

QString ExeNameOf(const QString& processFolder, const QString& commandName) {
    const QString target = QFile::symLinkTarget(processFolder + "/exe");
    // Linux appends " (deleted)" to the link once the program's file has been removed or replaced,
    // for example by an update; "/usr/bin/foo (deleted)" still gives "foo".
    if (!target.isEmpty())
        return QFileInfo(target.section(QLatin1String(" (deleted)"), 0, 0)).fileName();
    // Processes of other users hide their exe; their command line is readable.
    return commandName;
}

} // namespace

bool RunProgram(const QString& commandLine, QString* error, ProgramFinished finished) {
    // Double quotes keep blanks together: "/opt/my app/run" -x, with the path quoted, gives that
    // path as the program and -x as its argument.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program to start");
        return false;
    }
    const QString program = arguments.takeFirst();
    if (finished)
        return StartWatched(program, arguments, std::move(finished), error);
    // With nobody to tell about its end, the program is detached and may outlive this process.
    if (QProcess::startDetached(program, arguments))
        return true;
    if (error)
        *error = QStringLiteral("Cannot start %1").arg(program);
    return false;
}

// Returns as soon as the program has started or failed to start; its end is told only through the
// callback.
bool ShellExecuteAndWait(const QString& fileName, const QString& parameters, ProgramFinished finished) {
    return StartWatched(fileName, QProcess::splitCommand(parameters), std::move(finished), nullptr);
}

QList<RunningProcess> ListRunningProcesses(const QString& procRoot) {
    QList<RunningProcess> processes;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = procRoot + '/' + entry;
        const QString command = CommandProgramName(CommandFirstWord(folder));
        const QString name = ExeNameOf(folder, command);
        // A kernel thread, whose exe link and command line both give nothing, has no name and is
        // left out.
        if (!name.isEmpty())
            processes.append({name, pid, command});
    }
    return processes;
}

ProcessRunState StateOfProcess(qint64 pid, const QString& procRoot) {
    QFile stat(QStringLiteral("%1/%2/stat").arg(procRoot).arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return ProcessRunState::Gone;
    // "pid (command name) S ...": the name may hold blanks and parentheses itself.
    const QByteArray line = stat.readAll();
    // Searching from the right finds the end of the name even in "12 (a) b) S 1", where the first
    // parenthesis closes too early. The state letter stands two places after it.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return ProcessRunState::Gone;
    switch (line.at(close + 2)) {
    case 'T':
    case 't':
        return ProcessRunState::Stopped;
    // A zombie has already ended and only waits for its parent to collect it, so it counts as
    // gone.
    case 'Z':
    case 'X':
    case 'x':
        return ProcessRunState::Gone;
    // Sleeping processes, 'S' and 'D', land here too: they are alive and merely waiting.
    default:
        return ProcessRunState::Running;
    }
}

QString CommandProgramName(const QString& firstWord) {
    // A missing separator gives -1, so a bare name comes back whole from mid(0). Backslashes are
    // covered for Windows-style paths: "C:\Log\a.exe" gives "a.exe".
    const qsizetype slash = std::max(firstWord.lastIndexOf(u'/'), firstWord.lastIndexOf(u'\\'));
    return firstWord.mid(slash + 1);
}

bool IsProgramRunning(const QString& exeName, const QString& procRoot) {
    const QList<RunningProcess> processes = ListRunningProcesses(procRoot);
    for (const RunningProcess& process : processes) {
        // The two names differ when a program is started through a link: called as "vi", its exe
        // may be "vim.basic". Either one matches, in any letter case.
        if (process.ExeName.compare(exeName, Qt::CaseInsensitive) == 0 ||
            process.CommandName.compare(exeName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsProgramFileRunning(const QString& path, const QString& procRoot) {
    const QFileInfo program(path);
    // A program of the same name is enough, wherever it lies. The search below serves files run by
    // another program, such as a script: in "python3 tool.py" the file is the second word.
    if (IsProgramRunning(program.fileName(), procRoot))
        return true;
    const QString wanted = program.canonicalFilePath();
    // A candidate that does not exist has an empty canonical path too and would otherwise equal
    // this one.
    if (wanted.isEmpty())
        return false;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = procRoot + '/' + entry;
        QFile commandLine(folder + "/cmdline");
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& word : commandLine.readAll().split('\0')) {
            const QString text = QString::fromLocal8Bit(word);
            // Only a word that ends in the file's name can be the file.
            if (!text.endsWith(program.fileName()))
                continue;
            // A relative word is resolved against the working folder of the process that was given
            // it, not this one's. QFileInfo ignores the folder when the word is an absolute path.
            const QFileInfo candidate(QDir(QFile::symLinkTarget(folder + "/cwd")), text);
            if (candidate.canonicalFilePath() == wanted)
                return true;
        }
    }
    return false;
}

bool OpenUrlInBrowser(const QString& url) {
    // fromUserInput supplies a missing scheme, so an address typed without one still opens.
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
    // mkpath also succeeds when the folder is already there, so a path that is returned exists; an
    // empty result means there is none to use.
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    return path;
}
