#include "reference/NoDstList.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>

namespace NoDstList {

QStringList DefaultPrefixes() {
    return {"4L", "JA", "9V", "BY", "UK", "UN", "EZ", "EY", "ES", "UA1", "UA2", "UA9"};
}

QStringList Load(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (!text.isEmpty())
                lines.append(text);
        }
        return lines;
    }
    if (file.exists())
        return {}; // there but unreadable: leave it alone
    const QStringList defaults = DefaultPrefixes();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(defaults.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        CommitSaveFile(out); // a failed write keeps no cut list; the defaults still hold
    }
    return defaults;
}

} // namespace NoDstList
