/*
 * Flushes a QSaveFile, syncs it to disk and only then commits it; a failure before the commit
 * cancels the new file and reports through CannotWriteText.
 */
#include "platform/SaveFileCommit.h"

#include "platform/DataFolder.h"

#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

QString CannotWriteText(const QString& path, const QString& reason) {
    return DataFolder::WithReadOnlyCause(QStringLiteral("Cannot write %1: %2").arg(path, reason), path);
}

bool CommitSaveFile(QSaveFile& file, QString* error) {
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = CannotWriteText(file.fileName(), reason);
        return false;
    };
    // The reason is fetched before cancelWriting runs, which sets an error of its own.
    const auto drop = [&](const QString& reason) {
        file.cancelWriting();
        file.commit(); // removes the new file
        return failed(reason);
    };
    if (file.error() != QFileDevice::NoError)
        return drop(file.errorString());
    // Hands Qt's buffered bytes to the system first, as fsync knows nothing of them.
    if (!file.flush())
        return drop(file.errorString());
    // Some file systems report a full disk only when the data goes out.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return drop(qt_error_string(errno));
    if (!file.commit())
        return failed(file.errorString());
    return true;
}
