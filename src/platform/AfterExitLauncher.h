#pragma once

#include <QString>
#include <QStringList>

// Starts a program once this process has ended (the restart after compaction,
// the backup program at exit). A detached waiter process blocks on a pipe
// whose write end only this process holds; the end of this process closes it,
// and the waiter then replaces itself with the program. No shell is involved:
// the program gets its arguments as they are.
class AfterExitLauncher {
public:
    // Returns false when the program cannot be found or the waiter not started.
    static bool Start(const QString& program, const QStringList& arguments);
};
