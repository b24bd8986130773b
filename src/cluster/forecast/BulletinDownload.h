#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class TDownloadUrl;

// One bulletin fetched into its file without blocking the window: http and
// https through TDownloadUrl, ftp through libcurl on a worker thread. The
// file is replaced only by a complete, non-empty download, so a failure
// keeps the one fetched before. Finished comes exactly once, from the event
// loop. Destroying the download gives it up; the old file stays.
class BulletinDownload : public QObject {
    Q_OBJECT
public:
    BulletinDownload(QString url, QString fileName, QObject* parent = nullptr);
    ~BulletinDownload() override;

    void Start();

    // Addresses the downloads can follow: a full http, https or ftp URL with a host.
    static bool IsUsableAddress(const QString& url);

signals:
    // error: empty when the file was replaced, else why not.
    void Finished(const QString& error);

private:
    QString url_;
    QString fileName_;
    std::unique_ptr<TDownloadUrl> http_;
    QFutureWatcher<QString> ftp_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};
