#include "platform/DataFolder.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFolder {

namespace {

QString WithSlash(QString path) {
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QString EnvOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString Path() {
    const QString home = qEnvironmentVariable("VORNIK_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
    const QString xdg = EnvOr("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
    return WithSlash(xdg + "/vornik");
}

QString ConfigPath() {
    const QString xdg = EnvOr("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
    return WithSlash(xdg + "/vornik");
}

QString SharePath() {
    const QString override = qEnvironmentVariable("VORNIK_SHARE");
    if (!override.isEmpty())
        return WithSlash(override);
#ifdef VORNIK_SHARE_DIR
    return WithSlash(QStringLiteral(VORNIK_SHARE_DIR));
#else
    return WithSlash(QDir::currentPath() + "/share/vornik");
#endif
}

QString Resolve(const QString& name) {
    QString normal = name;
    normal.replace('\\', '/');
    QString base;
    QString rest;
    if (QDir::isAbsolutePath(normal)) {
        base = "/";
        rest = normal.mid(1);
    } else {
        base = Path();
        rest = normal;
    }
    // Walk the components, taking the existing entry whose name matches
    // ignoring case; components that do not exist yet are kept as written.
    QString current = base;
    const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString chosen = part;
        if (!QFileInfo::exists(current + part)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
            }
        }
        current += chosen;
        if (i + 1 < parts.size())
            current += '/';
    }
    return current;
}

bool EnsureSeeded(QString* error, QStringList* missing) {
    const QString target = Path();
    if (!QDir().mkpath(target)) {
        if (error)
            *error = QStringLiteral("Cannot create the data folder %1").arg(target);
        return false;
    }
    const QString source = SharePath();
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(source.size());
        const QString to = target + relative;
        if (QFileInfo::exists(to))
            continue;
        const QString folder = QFileInfo(to).absolutePath();
        QFile copy(from);
        if (QDir().mkpath(folder) && copy.copy(to)) {
            QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
            continue;
        }
        const QString reason = QFileInfo(folder).isDir()
                                   ? copy.errorString()
                                   : QStringLiteral("cannot create the folder ") + folder;
        qCWarning(lcPlatform, "Cannot copy %s into the data folder: %s", qUtf8Printable(relative),
                  qUtf8Printable(reason));
        if (missing)
            missing->append(relative);
    }
    return true;
}

} // namespace DataFolder
