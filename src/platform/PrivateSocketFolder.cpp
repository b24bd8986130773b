/*
 * Takes the runtime folder from the environment if it exists, and otherwise creates or reuses a
 * per-user folder under the temporary one.
 */
#include "platform/PrivateSocketFolder.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

QString PrivateSocketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/vornik-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), S_IRWXU);
    struct stat info {};
    // lstat does not follow links, so a symbolic link under this name fails the directory test.
    const bool own =
        ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    // An own folder of mode 0755 is tightened to 0700 and refused only if that fails.
    if (!own || ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.constData(), S_IRWXU) != 0)) {
        qCWarning(lcPlatform).noquote() << "No private folder for the program's sockets:" << folder;
        return {};
    }
    return folder;
}
