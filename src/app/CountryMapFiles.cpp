/*
 * Turns the two prefixes of a call into a picture path and the texts shown with it. Find makes a
 * file stem with BaseName, tries the extensions through a look-up callback and turns to the second
 * prefix only when the first has no picture. The shorter Find supplies a callback that asks the
 * data folder.
 */
#include "app/CountryMapFiles.h"

#include "platform/DataFolder.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <tuple>

QString CountryMapFiles::BaseName(const QString& prefix) {
    QString name = prefix.trimmed().toLower();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Checked after the slash is replaced: "../x" has become ".._x", and its dots make the result
    // empty.
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9_]+$"));
    return allowed.match(name).hasMatch() ? QStringLiteral("maps\\") + name : QString();
}

CountryMapFiles::Choice CountryMapFiles::Find(const QString& mainPrefix, const QString& dxccPrefix,
                                              const std::function<QString(const QString&)>& exists) {
    Choice choice;
    const auto look = [&exists](const QString& name) -> std::pair<QString, QString> {
        if (name.isEmpty())
            return {};
        for (const char* extension : {".gif", ".jpg"}) {
            const QString path = exists(name + QLatin1String(extension));
            if (!path.isEmpty())
                return {name + QLatin1String(extension), path};
        }
        return {};
    };
    const QString mainName = BaseName(mainPrefix);
    auto [found, path] = look(mainName);
    if (path.isEmpty()) {
        choice.Label = QStringLiteral("..\\") + mainName + QStringLiteral(".gif(.jpg)");
        const QString dxccName = BaseName(dxccPrefix);
        std::tie(found, path) = look(dxccName);
        // Equal names would list the same missing file twice.
        if (path.isEmpty() && dxccName != mainName)
            choice.Label += QStringLiteral("\r\nor ..\\") + dxccName + QStringLiteral(".gif(.jpg)");
    }
    if (!path.isEmpty()) {
        choice.Caption = QStringLiteral(" file: ") + found;
        choice.PicturePath = path;
        if (!choice.Label.isEmpty())
            choice.Label = QStringLiteral("or ") + choice.Label;
    }
    return choice;
}

CountryMapFiles::Choice CountryMapFiles::Find(const QString& mainPrefix, const QString& dxccPrefix) {
    return Find(mainPrefix, dxccPrefix, [](const QString& name) {
        const QString path = DataFolder::Resolve(name);
        return QFileInfo(path).isFile() ? path : QString();
    });
}
