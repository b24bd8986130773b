#include "platform/DataFolder.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

void WarnWhenShared(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_mode & 077) != 0)
        qCWarning(lcPlatform,
                  "The data folder %s can be opened by other users of this computer (mode %03o); "
                  "\"chmod 700\" keeps the logs private",
                  qUtf8Printable(folder), unsigned(info.st_mode & 0777));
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

bool MakePrivatePath(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !MakePrivatePath(parent))
        return false;
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 ||
           (errno == EEXIST && QFileInfo(absolute).isDir());
}

QFileDevice::Permissions PrivateFilePermissions() {
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

bool CreatePrivateFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

namespace {

// The folder, or its nearest ancestor that exists.
QString ExistingFolder(const QString& folder) {
    QFileInfo info(folder);
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

bool FolderIsReadOnly(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs volume {};
    if (::statvfs(name.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
        return true;
    return ::access(name.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

} // namespace

QString ReadOnlyCause(const QString& path) {
    const QString folder = ExistingFolder(QFileInfo(path).absolutePath());
    if (!FolderIsReadOnly(folder))
        return {};
    const QString data = QDir::cleanPath(Path());
    if ((folder == data || folder.startsWith(data + QLatin1Char('/'))) && FolderIsReadOnly(data))
        return QStringLiteral("The data folder %1 is read-only.").arg(QDir::toNativeSeparators(data));
    return QStringLiteral("The folder %1 is read-only.").arg(QDir::toNativeSeparators(folder));
}

QString WithReadOnlyCause(const QString& message, const QString& path) {
    const QString cause = ReadOnlyCause(path);
    return cause.isEmpty() ? message : message + QLatin1Char('\n') + cause;
}

namespace {

// Copies every file of source the data folder does not have yet. The
// language files are read where they are shipped, so a newer program's
// translations are never hidden behind an old copy; a language file the user
// puts into the data folder is read instead.
void SeedFrom(const QString& source, QStringList* missing) {
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(source.size());
        if (relative.startsWith(QLatin1String("LanguageFile")))
            continue;
        // Names are matched in any case, as the program reads them: a user's
        // "Sounds/a.WAV" is the shipped "sounds/A.wav", and the folder is theirs.
        const QString to = Resolve(relative);
        if (QFileInfo::exists(to))
            continue;
        const QString folder = QFileInfo(to).absolutePath();
        QFile copy(from);
        if (MakePrivatePath(folder) && copy.copy(to)) {
            QFile::setPermissions(to, PrivateFilePermissions());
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
}

} // namespace

bool EnsureSeeded(QString* error, QStringList* missing) {
    const QString target = Path();
    const bool existed = QFileInfo(target).isDir();
    if (!MakePrivatePath(target)) {
        if (error)
            *error = QStringLiteral("Cannot create the data folder %1").arg(target);
        return false;
    }
    if (existed)
        WarnWhenShared(target);
    SeedFrom(SharePath(), missing);
#ifdef VORNIK_GENERATED_SHARE_DIR
    // What the build made: the voice alerts' sounds.
    SeedFrom(WithSlash(QStringLiteral(VORNIK_GENERATED_SHARE_DIR)), missing);
#endif
    return true;
}

} // namespace DataFolder
