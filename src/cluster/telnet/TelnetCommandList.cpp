#include "cluster/telnet/TelnetCommandList.h"

#include "platform/DataFolder.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace TelnetCommandList {

QStringList BuiltIn() {
    return {QString(),
            QStringLiteral("ANNOUNCE"),
            QStringLiteral("ANNOUNCE/FULL"),
            QStringLiteral("BYE"),
            QStringLiteral("CONFERENCE"),
            QStringLiteral("DB"),
            QStringLiteral("DELETE"),
            QStringLiteral("DIRECTORY"),
            QStringLiteral("DIRECTORY/BULLETINS"),
            QStringLiteral("DIRECTORY/NEW"),
            QStringLiteral("DIRECTORY/OWN"),
            QStringLiteral("DIRECTORY/SUBJECT"),
            QStringLiteral("HELP"),
            QStringLiteral("LIST"),
            QStringLiteral("QUIT"),
            QStringLiteral("READ"),
            QStringLiteral("REPLY"),
            QStringLiteral("SEND"),
            QStringLiteral("SET/LO"),
            QStringLiteral("SET/NA"),
            QStringLiteral("SET/QTH"),
            QStringLiteral("SHOW/DX")};
}

QStringList Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BuiltIn();
    QStringList lines = TextCodec::Decode(file.readAll()).text.split(QRegularExpression(QStringLiteral("\r?\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

bool Save(const QString& path, const QStringList& commands) {
    if (!QFile::exists(path))
        DataFolder::CreatePrivateFile(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(commands.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

} // namespace TelnetCommandList
