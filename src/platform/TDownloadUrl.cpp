/*
 * Downloads one address into a file, driven by the event loop. Start opens a staged file beside
 * the target and sends the request, ReadBlocks appends the data as it comes, and OnFinished checks
 * the length and has PutInPlace rename the staged file over the target, which is untouched until
 * then. Failures end in Fail, and ended_ makes the first outcome the final one. Progress and
 * outcome both go out as DownloadMessage, queued by Post, so receivers run after the method that
 * posted has returned.
 */
#include "platform/TDownloadUrl.h"

#include "platform/DataFolder.h"
#include "platform/PlatformLogging.h"
#include "platform/SaveFileCommit.h"
#include "platform/SystemProxyFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

TDownloadUrl::TDownloadUrl(const QString& url, const QString& fileName, bool failIfNoLength, QObject* parent)
    : TDownloadUrl(url, fileName, failIfNoLength, Limits(), parent) {}

TDownloadUrl::TDownloadUrl(const QString& url, const QString& fileName, bool failIfNoLength, Limits limits,
                           QObject* parent)
    : QObject(parent), url_(url), fileName_(fileName), failIfNoLength_(failIfNoLength), limits_(limits) {
    manager_.setProxyFactory(std::make_unique<SystemProxyFactory>().release()); // the manager owns it
}

TDownloadUrl::~TDownloadUrl() {
    if (reply_) {
        // abort() emits finished at once; still connected, it would call OnFinished on an object
        // being destroyed.
        disconnect(reply_, nullptr, this, nullptr);
        reply_->abort();
    }
    // An unfinished file is dropped with file_; the old copy stays.
}

QUrl TDownloadUrl::RequestUrl(const QString& url) {
    const QString trimmed = url.trimmed();
    return QUrl(trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("https://") + trimmed);
}

void TDownloadUrl::Start() {
    if (running_)
        return;
    running_ = true;
    // Must be cleared before the checks below, since Fail does nothing while ended_ is set. The
    // other fields are reset so that a new run after an ended one starts clean.
    ended_ = false;
    written_ = 0;
    contentLength_ = 0;
    statusChecked_ = false;
    error_.clear();
    lastModified_.clear();
    const QUrl address = RequestUrl(url_);
    if (!address.isValid() || address.host().isEmpty()) {
        Fail(QStringLiteral("Invalid address: %1").arg(url_));
        return;
    }
    const QFileInfo target(fileName_);
    if (!QDir().mkpath(target.absolutePath())) {
        Fail(QStringLiteral("Cannot create %1").arg(target.absolutePath()));
        return;
    }
    // A folder or a device under the target's name is refused before anything is requested.
    if (target.exists() && !target.isFile()) {
        Fail(CannotWriteText(fileName_, QStringLiteral("it is not a file")));
        return;
    }
    // Staged in the target's own folder, because rename works only within one file system. The X's
    // become a unique part of the name.
    file_ = std::make_unique<QTemporaryFile>(fileName_ + QStringLiteral(".XXXXXX.part"));
    if (!file_->open()) {
        Fail(CannotWriteText(fileName_, file_->errorString()));
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RUZA"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Limits the time without any data, not the length of the whole download.
    request.setTransferTimeout(limits_.StallTimeoutMs);
    reply_ = manager_.get(request);
    // Bounds the memory used when data comes faster than it is written.
    reply_->setReadBufferSize(BlockSize * 4);
    connect(reply_, &QNetworkReply::readyRead, this, &TDownloadUrl::ReadBlocks);
    connect(reply_, &QNetworkReply::finished, this, &TDownloadUrl::OnFinished);
}

// Does its work once per run, at the first data or at the end. Later calls return true even after
// a refusal, so callers must look at ended_ first.
bool TDownloadUrl::CheckStatus() {
    if (statusChecked_)
        return true;
    statusChecked_ = true;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that the reply carries no HTTP status.
    if (status != 0 && (status < 200 || status > 299)) {
        Fail(QStringLiteral("HTTP status %1 from %2").arg(status).arg(reply_->url().host()));
        return false;
    }
    lastModified_ = QString::fromLatin1(reply_->rawHeader("Last-Modified"));
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    contentLength_ = length.isValid() ? length.toLongLong() : 0;
    // Refuses a file announced as too large before its body is read; ReadBlocks counts as well,
    // since the length may be absent.
    if (contentLength_ > limits_.MaxBytes) {
        Fail(QStringLiteral("%1 is larger than %2 bytes").arg(url_).arg(limits_.MaxBytes));
        return false;
    }
    return true;
}

void TDownloadUrl::ReadBlocks() {
    if (ended_ || !reply_ || !CheckStatus())
        return;
    while (reply_ && reply_->bytesAvailable() > 0) {
        const QByteArray block = reply_->read(BlockSize);
        if (block.isEmpty())
            break;
        // Posted before the block is counted, so the first message says 0; OnFinished posts the
        // full count.
        Post(written_, contentLength_);
        if (written_ + block.size() > limits_.MaxBytes) {
            Fail(QStringLiteral("%1 is larger than %2 bytes").arg(url_).arg(limits_.MaxBytes));
            return;
        }
        if (file_->write(block) != block.size()) {
            Fail(CannotWriteText(fileName_, file_->errorString()));
            return;
        }
        written_ += block.size();
    }
}

void TDownloadUrl::OnFinished() {
    if (ended_ || !reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError) {
        // A transfer timeout ends the reply as cancelled. Aborts made by this class do not arrive
        // here, as they disconnect the reply first.
        const bool stalled = reply_->error() == QNetworkReply::OperationCanceledError ||
                             reply_->error() == QNetworkReply::TimeoutError;
        // Looked at before the other causes, because a status such as 404 also sets a network
        // error.
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 0 && (status < 200 || status > 299))
            Fail(QStringLiteral("HTTP status %1 from %2").arg(status).arg(reply_->url().host()));
        else if (stalled)
            Fail(QStringLiteral("No data from %1 for %2 s")
                     .arg(reply_->url().host())
                     .arg(limits_.StallTimeoutMs / 1000.0));
        else
            Fail(reply_->errorString());
        return;
    }
    // Takes what is left in the buffer. For an empty body, which brings no readyRead, this is also
    // where status and length are first checked.
    ReadBlocks();
    if (ended_)
        return;
    // A reply shorter than its announced length was cut.
    if (contentLength_ > 0 && written_ != contentLength_) {
        Fail(QStringLiteral("%1 ended after %2 of %3 bytes").arg(url_).arg(written_).arg(contentLength_));
        return;
    }
    Post(written_, contentLength_);
    // An announced length of 0 counts as none here.
    if (contentLength_ == 0 && failIfNoLength_) {
        Fail(QStringLiteral("%1 sent no length").arg(url_));
        return;
    }
    const QString error = PutInPlace();
    if (!error.isEmpty()) {
        Fail(error);
        return;
    }
    file_.reset();
    ended_ = true;
    running_ = false;
    reply_->deleteLater();
    // Posted after the rename and with running_ cleared, so a receiver finds the new file in place
    // and may call Start again.
    Post(Finished, 0);
}

// The staged file, complete on disk and passed by its check, replaces the
// target in one rename; the reason why not otherwise.
QString TDownloadUrl::PutInPlace() {
    // The check below opens the file by name, so buffered bytes must be out before it runs.
    if (file_->error() != QFileDevice::NoError || !file_->flush())
        return CannotWriteText(fileName_, file_->errorString());
    // Some file systems report a full disk only when the data goes out.
    if (::fsync(file_->handle()) != 0 && errno != EINVAL && errno != EROFS)
        return CannotWriteText(fileName_, qt_error_string(errno));
    const QString staged = file_->fileName();
    // An empty answer accepts the file. With a refusal the target stays as it was and Fail drops
    // the staged file.
    if (check_) {
        const QString refusal = check_(staged);
        if (!refusal.isEmpty())
            return QStringLiteral("%1 was not taken: %2").arg(url_, refusal);
    }
    // A new file is the user's alone, as every file the program writes; a file
    // being replaced keeps the mode its owner gave it.
    const QFileDevice::Permissions kept =
        QFileInfo::exists(fileName_) ? QFile::permissions(fileName_) : DataFolder::PrivateFilePermissions();
    // Set before the rename, so the file does not appear under the target's name with another
    // mode.
    file_->setPermissions(kept);
    file_->close();
    // std::rename replaces an existing target in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(fileName_).constData()) != 0)
        return CannotWriteText(fileName_, qt_error_string(errno));
    // Only after the rename: if that fails, the staged file is still removed with file_.
    file_->setAutoRemove(false);
    return {};
}

QString TDownloadUrl::ShownAddress(const QString& url) {
    return RequestUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

void TDownloadUrl::Fail(const QString& reason) {
    if (ended_)
        return;
    ended_ = true;
    running_ = false;
    // Services take user and password in the query: no error text or log line shows it.
    const QString shown = ShownAddress(url_);
    const QUrl requested = RequestUrl(url_);
    QString text = reason;
    // The reason may hold the address as typed, percent-encoded or in readable form, so each
    // spelling is replaced by the short one.
    for (const QString& form : {url_.trimmed(), requested.toString(), QString::fromUtf8(requested.toEncoded()),
                                requested.toDisplayString()})
        if (!form.isEmpty())
            text.replace(form, shown);
    error_ = text;
    qCWarning(lcPlatform, "Download of %s failed: %s", qUtf8Printable(shown), qUtf8Printable(text));
    if (reply_) {
        // Disconnected first, since abort() would otherwise call OnFinished from within Fail.
        disconnect(reply_, nullptr, this, nullptr);
        if (reply_->isRunning())
            reply_->abort();
        reply_->deleteLater();
    }
    file_.reset(); // the staged file goes with it
    Post(Failed, 0);
}

// With this object as the context, messages still queued when it is destroyed are dropped.
void TDownloadUrl::Post(qint64 wParam, qint64 lParam) {
    QMetaObject::invokeMethod(
        this, [this, wParam, lParam] { emit DownloadMessage(wParam, lParam); }, Qt::QueuedConnection);
}
