#pragma once

#include <QList>
#include <QString>

#include <functional>

// Starting programs, the list of running programs, the browser and the
// standard folders. Programs are started directly, never through a shell.

// Gets the exit code of a program started with a watch (1 after a crash),
// from the event loop of the thread that started it, once it has ended.
using ProgramFinished = std::function<void(int exitCode)>;

// Starts commandLine (program and arguments, quoted as on a command line).
// Without `finished` the program runs on its own and may outlive this one;
// with it, the program is watched and `finished` called when it ends, while
// the calling thread goes on. False with *error when it cannot start;
// `finished` is then never called.
bool RunProgram(const QString& commandLine, QString* error = nullptr, ProgramFinished finished = {});

// Runs fileName with the arguments in parameters and waits for it without
// holding the thread: `finished` gets its exit code once it has ended. False
// when it cannot start; `finished` is then never called.
bool ShellExecuteAndWait(const QString& fileName, const QString& parameters, ProgramFinished finished);

struct RunningProcess {
    QString ExeName; // executable file name without folder
    qint64 Pid = 0;
    // The last part of the command line's first word, split at a backslash or "/":
    // a Windows program under Wine runs Wine's loader as its executable and
    // names itself only here ("C:\ROS\ROS.exe" gives "ROS.exe").
    QString CommandName;
};

// The program name of a command line's first word, split at a backslash or "/".
QString CommandProgramName(const QString& firstWord);

// Every running process whose executable can be named. procRoot is the
// process file system (/proc).
QList<RunningProcess> ListRunningProcesses(const QString& procRoot = QStringLiteral("/proc"));

// Whether a process of that executable name, or of that command name (a
// Windows program under Wine), runs, ignoring case.
bool IsProgramRunning(const QString& exeName, const QString& procRoot = QStringLiteral("/proc"));

// Whether a process of the program file at path runs: one whose executable
// has its name (IsProgramRunning), or whose command line has path among its
// words, as a script run by its interpreter ("/bin/sh /home/op/tool.sh") has.
// Words are compared as files, after links and relative names are resolved.
bool IsProgramFileRunning(const QString& path, const QString& procRoot = QStringLiteral("/proc"));

enum class ProcessRunState { Running, Stopped, Gone };

// Whether the process runs (or sleeps, or waits on the disk), is stopped
// (SIGSTOP, a debugger) or is gone (ended, a zombie), from the state letter
// of procRoot/<pid>/stat.
ProcessRunState StateOfProcess(qint64 pid, const QString& procRoot = QStringLiteral("/proc"));

// Opens url in the desktop's default browser.
bool OpenUrlInBrowser(const QString& url);

enum class SpecialFolder { AppData, LocalAppData, Documents, Desktop };

// The folder's path, created when missing; empty on failure.
QString GetSpecialFolder(SpecialFolder folder);
