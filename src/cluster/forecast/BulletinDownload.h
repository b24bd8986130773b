#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class TDownloadUrl;

// One bulletin fetched into its file without blocking the window: http and
// https through TDownloadUrl, ftp through libcurl on a worker thread. The
// file is replaced only by a complete download that passes the bulletin's
// check, so a failure keeps the one fetched before; it is the user's alone
// (read and written by the owner only). Finished comes exactly once, from the event
// loop. Destroying the download gives it up; the old file stays.
class BulletinDownload : public QObject {
    Q_OBJECT
public:
    // Why the whole download may not replace the file; empty when it may.
    using Check = std::function<QString(const QByteArray& bytes)>;

    BulletinDownload(QString url, QString fileName, Check check, QObject* parent = nullptr);
    ~BulletinDownload() override;

    void Start();

    // Addresses the downloads can follow: a full http, https or ftp URL with a host.
    static bool IsUsableAddress(const QString& url);

signals:
    // error: empty when the file was replaced, else why not.
    void Finished(const QString& error);

private:
    void End(const QString& error);

    QString url_;
    QString fileName_;
    Check check_;
    std::unique_ptr<TDownloadUrl> http_;
    QFutureWatcher<QString> ftp_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};
