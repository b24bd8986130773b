#include "platform/AfterExitLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString FindProgram(const QString& program) {
    if (program.contains('/'))
        return QFileInfo(program).isExecutable() ? QFileInfo(program).absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(program);
}

// Runs in the forked waiter: only async-signal-safe calls until execv.
[[noreturn]] void Wait(int readEnd, const char* path, char* const* argv) {
    if (::fork() != 0)
        _exit(0); // the middle process ends at once, so the waiter is nobody's child
    ::setsid();
    if (readEnd != 3) {
        ::dup2(readEnd, 3);
        ::close(readEnd);
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    // Keep nothing of the program's: files, sockets, the instance lock.
    ::close_range(4, ~0U, 0);
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(3, &byte, 1);
    } while (got > 0 || (got < 0 && errno == EINTR));
    ::close(3);
    ::execv(path, argv);
    _exit(127);
}

} // namespace

bool AfterExitLauncher::Start(const QString& program, const QStringList& arguments) {
    const QString path = FindProgram(program);
    if (path.isEmpty())
        return false;
    // Everything the waiter needs is prepared before the fork.
    const std::string pathText = QFile::encodeName(path).toStdString();
    std::vector<std::string> texts{QFile::encodeName(program).toStdString()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[1]);
        Wait(pipeEnds[0], pathText.c_str(), argv.data());
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end stays open on purpose until this process ends; it is
    // close-on-exec, so programs started later do not hold it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
