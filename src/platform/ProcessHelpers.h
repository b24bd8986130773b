#pragma once

#include <QList>
#include <QString>

// Starting programs, the list of running programs, the browser and the
// standard folders. Programs are started directly, never through a shell.

// Starts commandLine (program and arguments, quoted as on a command line).
// With wait, returns once the program has ended; windows keep painting
// meanwhile but take no user input. False with *error when it cannot start.
bool RunProgram(const QString& commandLine, bool wait, QString* error = nullptr);

// Runs fileName with the arguments in parameters, waits for it and gives its
// exit code; false with exitCode 1 when it cannot start.
bool ShellExecuteAndWait(const QString& fileName, const QString& parameters, int& exitCode);

struct RunningProcess {
    QString ExeName; // executable file name without folder
    qint64 Pid = 0;
};

// Every running process whose executable can be named. procRoot is the
// process file system (/proc).
QList<RunningProcess> ListRunningProcesses(const QString& procRoot = QStringLiteral("/proc"));

// Whether a process of that executable name runs, ignoring case.
bool IsProgramRunning(const QString& exeName);

// Opens url in the desktop's default browser.
bool OpenUrlInBrowser(const QString& url);

enum class SpecialFolder { AppData, LocalAppData, Documents, Desktop };

// The folder's path, created when missing; empty on failure.
QString GetSpecialFolder(SpecialFolder folder);
