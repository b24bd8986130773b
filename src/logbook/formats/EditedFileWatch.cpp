/*
 * Watches one file and its folder and emits Changed when the file is altered or comes back after
 * being replaced.
 */
#include "logbook/formats/EditedFileWatch.h"

#include <QFileInfo>

EditedFileWatch::EditedFileWatch(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        // The watch is renewed before the signal, so it already stands while the receivers read
        // the file.
        Rewatch();
        emit Changed();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A file written anew under the same name shows as a change of its folder.
        if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) {
            Rewatch();
            emit Changed();
        }
    });
}

void EditedFileWatch::Watch(const QString& path) {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = QFileInfo(path).absoluteFilePath();
    watcher_.addPath(QFileInfo(path_).absolutePath());
    Rewatch();
}

void EditedFileWatch::Rewatch() {
    // The watcher cannot add a missing file; the folder's watch notices when it appears.
    if (!path_.isEmpty() && QFileInfo::exists(path_) && !watcher_.files().contains(path_))
        watcher_.addPath(path_);
}
