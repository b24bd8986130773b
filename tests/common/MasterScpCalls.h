#pragma once

#include <QFile>
#include <QStringList>

// The calls of Debian's MASTER.SCP, comment lines left out; empty when the file is missing.
inline QStringList MasterScpCalls(int most = -1) {
    QStringList calls;
    QFile file(QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return calls;
    while (!file.atEnd() && (most < 0 || calls.size() < most)) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls.append(line);
    }
    return calls;
}
