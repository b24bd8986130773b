#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Fetches one file over FTP through libcurl into a local file, on the
// calling thread (run it on a worker, never on the user-interface thread).
// The data goes to a file beside the target that replaces it only when the
// transfer is complete and on the disk; a failed, cut or cancelled transfer
// leaves the old file as it was. Connecting, each server reply and a
// stalled transfer have time limits, so a vanished server never holds the
// worker for good. Only ftp:// addresses are followed.
namespace FtpFileDownload {

struct Limits {
    long ConnectSeconds = 30;
    long ReplySeconds = 60;
    long StallSeconds = 60;
    qint64 MaxBytes = 16LL * 1024 * 1024;
};

// Why a complete transfer may not replace the target; empty when it may.
using Check = std::function<QString(const QByteArray& bytes)>;

// An empty text on success, else why it failed (the address without its password).
QString Fetch(const QByteArray& url, const QString& fileName, const std::atomic<bool>& cancel,
              Limits limits = Limits(), const Check& check = {});

} // namespace FtpFileDownload
