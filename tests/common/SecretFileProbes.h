#pragma once

#include "data/settings/SecretStore.h"

#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>

// Where secrets may have leaked to: file modes and files holding a text.
inline mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Every file under the folder but the secret file that holds the text.
inline QStringList FilesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (path != SecretStore::FilePath() && file.open(QIODevice::ReadOnly) &&
            file.readAll().contains(text))
            found << path;
    }
    return found;
}
