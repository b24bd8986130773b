/*
 * Picks the report list by the length and last character of the pattern, taking a file from the
 * data folder before the built-in list.
 */
#include "logbook/entry/ReportLists.h"

#include "platform/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ReportLists {

QStringList Initial() {
    return {"599", "589", "579", "569", "559", "449", "339"};
}

QStringList BuiltIn(const QString& pattern) {
    if (pattern.size() == 2)
        return {"59", "58", "57", "56", "55", "54", "53"};
    // The digits before the last are not looked at: "579" gives the same list as "599".
    if (pattern.size() == 3 && pattern.endsWith('9'))
        return {"599", "589", "579", "569", "559", "549", "539"};
    if (pattern.size() == 3 && pattern.endsWith('5'))
        return {"595", "585", "575", "565", "555", "545", "535"};
    return {};
}

QString FileName(const QString& pattern) {
    if (pattern.size() == 2)
        return QStringLiteral("rst59.dat");
    if (pattern.size() == 3 && pattern.endsWith('9'))
        return QStringLiteral("rst599.dat");
    if (pattern.size() == 3 && pattern.endsWith('5'))
        return QStringLiteral("rst595.dat");
    return {};
}

QStringList For(const QString& pattern, QString* error) {
    const QString name = FileName(pattern);
    if (name.isEmpty())
        return BuiltIn(pattern);
    const QString path = DataFolder::Resolve(name);
    // A missing file is the normal case, so the built-in list is returned without a message.
    if (!QFileInfo(path).isFile())
        return BuiltIn(pattern);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return BuiltIn(pattern);
    }
    // Reports are digits, so the old code-page files read the same as UTF-8.
    QString text = QString::fromUtf8(file.readAll());
    // An empty file gives an empty list; split would return one empty item.
    if (text.isEmpty())
        return {};
    // A final line break ends the last line rather than adding an empty one.
    if (text.endsWith('\n'))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    else if (text.endsWith('\r'))
        text.chop(1);
    // "\r\n" stands first so that a pair counts as one break. Blank lines inside the file stay as
    // empty items.
    return text.split(QRegularExpression("\r\n|\r|\n"));
}

} // namespace ReportLists
