#include "cluster/forecast/BulletinDownload.h"

#include "cluster/forecast/FtpFileDownload.h"
#include "platform/TDownloadUrl.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The address without a password it may hold.
QString Shown(const QString& url) {
    return QUrl(url.trimmed()).adjusted(QUrl::RemoveUserInfo).toString();
}

QString SchemeOf(const QString& url) {
    return QUrl(url.trimmed()).scheme().toLower();
}

} // namespace

BulletinDownload::BulletinDownload(QString url, QString fileName, Check check, QObject* parent)
    : QObject(parent), url_(std::move(url)), fileName_(std::move(fileName)), check_(std::move(check)) {
    connect(&ftp_, &QFutureWatcher<QString>::finished, this, [this] { End(ftp_.result()); });
}

void BulletinDownload::End(const QString& error) {
    if (error.isEmpty())
        QFile::setPermissions(fileName_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    emit Finished(error);
}

BulletinDownload::~BulletinDownload() {
    // A worker still fetching stops at its next block and drops its staged file.
    cancel_->store(true);
}

bool BulletinDownload::IsUsableAddress(const QString& url) {
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("ftp"));
}

void BulletinDownload::Start() {
    if (!IsUsableAddress(url_)) {
        // Queued like every other end, so a receiver may start the next one from its slot.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit Finished(QStringLiteral("Not an http, https or ftp address: %1").arg(Shown(url_)));
            },
            Qt::QueuedConnection);
        return;
    }
    if (SchemeOf(url_) == QLatin1String("ftp")) {
        const QByteArray url = QUrl(url_.trimmed()).toEncoded();
        ftp_.setFuture(QtConcurrent::run([url, fileName = fileName_, cancel = cancel_, check = check_] {
            return FtpFileDownload::Fetch(url, fileName, *cancel, FtpFileDownload::Limits(), check);
        }));
        return;
    }
    TDownloadUrl::Limits limits;
    limits.MaxBytes = FtpFileDownload::Limits().MaxBytes; // a bulletin is a few kilobytes
    http_ = std::make_unique<TDownloadUrl>(url_, fileName_, false, limits);
    http_->SetCheck([check = check_](const QString& staged) {
        QFile file(staged);
        if (!file.open(QIODevice::ReadOnly))
            return file.errorString();
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return QStringLiteral("the file is empty");
        return check ? check(bytes) : QString();
    });
    connect(http_.get(), &TDownloadUrl::DownloadMessage, this, [this](qint64 message, qint64) {
        if (message == TDownloadUrl::Finished)
            End({});
        else if (message == TDownloadUrl::Failed)
            End(http_->ErrorText());
    });
    http_->Start();
}
