#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Tells when a file the operator edits in another program has changed.
// Editors often save by writing a new file over the old one, which ends a
// plain watch; the watch is set again after every change.
class EditedFileWatch : public QObject {
    Q_OBJECT
public:
    explicit EditedFileWatch(QObject* parent = nullptr);

    // Watches this file from now on; the folder too, so a file that appears later is seen.
    void Watch(const QString& path);
    QString Path() const { return path_; }

signals:
    void Changed();

private:
    void Rewatch();

    QFileSystemWatcher watcher_;
    QString path_;
};
