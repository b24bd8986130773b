#include "logbook/qsl/FtpUploadClient.h"

#include "logbook/LogbookLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray Encoded(const QString& text, const QByteArray& keep = {}) {
    return QUrl::toPercentEncoding(text, keep);
}

} // namespace

struct FtpUploadClient::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Handle() {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

namespace {

size_t ReadSource(char* buffer, size_t size, size_t count, void* file) {
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

} // namespace

FtpUploadClient::FtpUploadClient(Limits limits) : limits_(limits) {
    GlobalInit();
}

FtpUploadClient::~FtpUploadClient() = default;

QByteArray FtpUploadClient::FileUrl(const Server& server, const QString& folder, const QString& fileName) {
    QString host = server.Host.trimmed();
    const qsizetype scheme = host.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        host = host.mid(scheme + 3);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QByteArray hostPart = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
                                    ? "[" + host.toUtf8() + "]"
                                    : QUrl::toAce(host).isEmpty() ? host.toUtf8() : QUrl::toAce(host);
    // The folder goes to the server in one change of folder; a leading '/'
    // is kept encoded so the change starts at the server's root.
    QByteArray path;
    QString dir = folder;
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (folder.startsWith(QLatin1Char('/')))
        path = "%2F" + Encoded(dir.mid(1), "/");
    else
        path = Encoded(dir, "/");
    if (!path.isEmpty())
        path += '/';
    return "ftp://" + hostPart + ':' + QByteArray::number(server.Port) + '/' + path + Encoded(fileName);
}

void FtpUploadClient::Prepare(const QByteArray& url) {
    if (!handle_) {
        handle_ = std::make_unique<Handle>();
        handle_->curl = curl_easy_init();
    }
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, server_.User.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server_.Password.toUtf8().constData());
    if (server_.PinnedKey.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    } else {
        // No authority vouches for the key: the key itself is checked, and TLS is a must.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, server_.PinnedKey.constData());
    }
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits_.ReplySeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.StallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle_->error);
    // curl's trace goes to the program's log for whoever looks into a failure;
    // the status line hears only what the session has reached.
    curl_debug_callback trace = [](CURL*, curl_infotype type, char* data, size_t size, void* client) -> int {
        if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT || type == CURLINFO_TEXT)
            static_cast<FtpUploadClient*>(client)->Traced(type == CURLINFO_HEADER_OUT, type == CURLINFO_HEADER_IN,
                                                          QString::fromUtf8(data, qsizetype(size)).trimmed());
        return 0;
    };
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_xferinfo_callback progress = [](void* client, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now) {
        auto* self = static_cast<FtpUploadClient*>(client);
        self->Sent(qint64(now), qint64(total));
        return self->Cancel.load() ? 1 : 0;
    };
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
}

bool FtpUploadClient::Perform(QString* error) {
    handle_->error[0] = '\0';
    const CURLcode code = curl_easy_perform(handle_->curl);
    untrusted_ = code == CURLE_PEER_FAILED_VERIFICATION && server_.PinnedKey.isEmpty();
    if (code == CURLE_OK)
        return true;
    if (error) {
        *error = QString::fromUtf8(handle_->error).trimmed();
        if (error->isEmpty())
            *error = QString::fromUtf8(curl_easy_strerror(code));
    }
    return false;
}

void FtpUploadClient::Tell(const QString& text) {
    if (Status)
        Status(text);
}

void FtpUploadClient::Traced(bool sent, bool answered, QString line) {
    if (sent && line.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
        line = QStringLiteral("PASS ****");
    if (line.isEmpty())
        return;
    qCDebug(lcLogbook, "FTP %s %s", sent ? ">" : answered ? "<" : "*", qUtf8Printable(line));
    // The server took the request to turn to TLS.
    if (sent)
        tlsAsked_ = line.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive);
    else if (answered && tlsAsked_) {
        tls_ = line.startsWith(QLatin1String("234"));
        tlsAsked_ = false;
    }
}

void FtpUploadClient::Sent(qint64 bytes, qint64 total) {
    if (sending_.isEmpty() || total <= 0)
        return;
    const int percent = int(std::min(bytes, total) * 100 / total);
    if (percent == sentPercent_)
        return;
    sentPercent_ = percent;
    Tell(QStringLiteral("Sending %1: %2 of %3 KB (%4%)")
             .arg(sending_)
             .arg(bytes / 1024)
             .arg(total / 1024)
             .arg(percent));
}

QString FtpUploadClient::ServerName() const {
    return QStringLiteral("%1:%2").arg(server_.Host.trimmed()).arg(server_.Port);
}

bool FtpUploadClient::Connect(const Server& server, QString* error) {
    Disconnect();
    Cancel = false;
    server_ = server;
    tls_ = false;
    Tell(QStringLiteral("Connecting to %1").arg(ServerName()));
    Prepare(FileUrl(server_, QStringLiteral("/"), QString()));
    // A look at the root logs in and keeps the session open for the uploads.
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    QString failure;
    connected_ = Perform(&failure);
    if (!connected_) {
        handle_.reset();
        Tell(QStringLiteral("Not connected to %1: %2").arg(ServerName(), failure));
        if (error)
            *error = failure;
        return false;
    }
    Tell(tls_ ? QStringLiteral("Logged in to %1 as %2 (TLS)").arg(ServerName(), server_.User)
              : QStringLiteral("Logged in to %1 as %2, without encryption: the server offers no TLS")
                    .arg(ServerName(), server_.User));
    return true;
}

bool FtpUploadClient::Upload(const QString& folder, const QString& localFile, QString* error) {
    if (!connected_) {
        if (error)
            *error = QStringLiteral("Not connected");
        return false;
    }
    Cancel = false;
    QFile source(localFile);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    Prepare(FileUrl(server_, folder, QFileInfo(localFile).fileName()));
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadSource);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.size()));
    const QString name = QFileInfo(localFile).fileName();
    sending_ = name;
    sentPercent_ = -1;
    Tell(QStringLiteral("Sending %1 to %2").arg(name, ServerName()));
    QString failure;
    const bool stored = Perform(&failure);
    sending_.clear();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    Tell(stored ? QStringLiteral("%1 stored on %2").arg(name, ServerName())
                : QStringLiteral("%1 not stored: %2").arg(name, failure));
    if (!stored && error)
        *error = failure;
    return stored;
}

QByteArray FtpUploadClient::FetchCertificate(const Server& server, QString* error) {
    Disconnect();
    // An anonymous look without a password: the handshake shows the
    // certificate before any login, and nothing of the operator's is sent.
    server_ = {server.Host, server.Port, QStringLiteral("anonymous"), QString(), {}};
    Prepare(FileUrl(server_, QStringLiteral("/"), QString()));
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    QString failure;
    Perform(&failure);
    QByteArray pem;
    curl_certinfo* chain = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CERTINFO, &chain) == CURLE_OK && chain && chain->num_of_certs > 0) {
        for (curl_slist* item = chain->certinfo[0]; item; item = item->next) {
            const QByteArray line(item->data);
            if (line.startsWith("Cert:"))
                pem = line.mid(5);
        }
    }
    handle_.reset();
    server_ = {};
    if (pem.isEmpty() && error)
        *error = failure.isEmpty() ? QStringLiteral("The server showed no certificate") : failure;
    return pem;
}

void FtpUploadClient::Disconnect() {
    // Dropping the handle closes its connection; curl says QUIT first.
    handle_.reset();
    connected_ = false;
}
