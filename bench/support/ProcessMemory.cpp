/*
 * Reads this process's memory figures from the Linux /proc files; a file that cannot be opened
 * gives 0 or leaves the peak alone.
 */
#include "ProcessMemory.h"

#include <QFile>

double ProcessMemoryMb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a longer name from matching; "VmRSS: 2048 kB" gives 2048 / 1024 = 2.0.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
