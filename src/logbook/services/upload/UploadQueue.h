#pragma once

#include "logbook/services/upload/UploadRequest.h"

#include <QList>
#include <QString>

#include <optional>

// One upload waiting for its service. It names the log whose login it goes
// out with, never the login itself.
struct UploadEntry {
    enum class State { Waiting, Failed };

    qint64 Id = 0;
    UploadKind Kind = UploadKind::EqslQueued;
    qint64 LogIndex = 0;
    QString Text; // the ADIF text
    State Status = State::Waiting;
    QString Reply; // why a failed upload failed: the service's answer
};

// The uploads not yet taken, kept in a folder of the data folder one file per
// upload, so none is lost to a crash, a network outage or a restart: a file is
// written whole (and synced) before Append returns, and deleted only once its
// service took it. Files are named by a rising number, which gives the order.
class UploadQueue {
public:
    explicit UploadQueue(QString folder);

    // "Upload/" in the data folder.
    static QString DefaultFolder();

    // Reads the folder; files that cannot be read are left there and skipped.
    void Load();

    // The new entry's id; 0 when it could not be written.
    qint64 Append(UploadKind kind, qint64 logIndex, const QString& text);
    // The next to send: the first waiting HRDLog upload, else the first waiting other.
    std::optional<UploadEntry> Next() const;
    bool Remove(qint64 id);
    bool MarkFailed(qint64 id, const QString& reply);
    // A failed upload waits again.
    bool Resend(qint64 id);

    const QList<UploadEntry>& Entries() const { return entries_; }
    int WaitingCount() const;
    QString Folder() const { return folder_; }

private:
    QString PathOf(qint64 id) const;
    bool Write(const UploadEntry& entry) const;

    QString folder_;
    QList<UploadEntry> entries_;
    qint64 lastId_ = 0;
};
