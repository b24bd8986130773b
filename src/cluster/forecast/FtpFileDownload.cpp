#include "cluster/forecast/FtpFileDownload.h"

#include "platform/SaveFileCommit.h"

#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct Sink {
    QSaveFile* File = nullptr;
    QByteArray* Bytes = nullptr; // a copy for the check, when there is one
    qint64 Written = 0;
    qint64 MaxBytes = 0;
    bool TooLarge = false;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<Sink*>(target);
    const qint64 bytes = qint64(size * count);
    if (sink->Written + bytes > sink->MaxBytes) {
        sink->TooLarge = true;
        return 0;
    }
    if (sink->File->write(data, bytes) != bytes)
        return 0;
    if (sink->Bytes)
        sink->Bytes->append(data, bytes);
    sink->Written += bytes;
    return size_t(bytes);
}

int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

} // namespace

namespace FtpFileDownload {

QString Fetch(const QByteArray& url, const QString& fileName, const std::atomic<bool>& cancel,
              Limits limits, const Check& check) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const QString shown = QUrl::fromEncoded(url).adjusted(QUrl::RemoveUserInfo).toString();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWriteText(fileName, file.errorString());
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("Cannot start the download of %1").arg(shown);
    char reason[CURL_ERROR_SIZE] = {};
    QByteArray bytes;
    Sink sink{&file, check ? &bytes : nullptr, 0, limits.MaxBytes, false};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, reason);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBlock);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.ConnectSeconds);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.ReplySeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.StallSeconds);
    const CURLcode result = curl_easy_perform(handle);
    if (sink.TooLarge)
        return QStringLiteral("%1 is larger than %2 bytes").arg(shown).arg(limits.MaxBytes);
    if (result != CURLE_OK) {
        const QString why =
            reason[0] ? QString::fromUtf8(reason) : QString::fromUtf8(curl_easy_strerror(result));
        return QStringLiteral("%1: %2").arg(shown, why);
    }
    if (sink.Written == 0)
        return QStringLiteral("%1 sent an empty file").arg(shown);
    if (check) {
        const QString refusal = check(bytes);
        if (!refusal.isEmpty())
            return QStringLiteral("%1 was not taken: %2").arg(shown, refusal);
    }
    QString error;
    return CommitSaveFile(file, &error) ? QString() : error;
}

} // namespace FtpFileDownload
