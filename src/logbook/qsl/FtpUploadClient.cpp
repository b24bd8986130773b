#include "logbook/qsl/FtpUploadClient.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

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

int Trace(CURL*, curl_infotype type, char* data, size_t size, void* client) {
    auto* self = static_cast<FtpUploadClient*>(client);
    if (!self->Status || (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT && type != CURLINFO_TEXT))
        return 0;
    QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT && line.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
        line = QStringLiteral("PASS ****");
    if (!line.isEmpty())
        self->Status(line);
    return 0;
}

size_t ReadSource(char* buffer, size_t size, size_t count, void* file) {
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

int Progress(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FtpUploadClient*>(client)->Cancel.load() ? 1 : 0;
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
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Trace);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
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

bool FtpUploadClient::Connect(const Server& server, QString* error) {
    Disconnect();
    Cancel = false;
    server_ = server;
    Prepare(FileUrl(server_, QStringLiteral("/"), QString()));
    // A look at the root logs in and keeps the session open for the uploads.
    curl_easy_setopt(handle_->curl, CURLOPT_NOBODY, 1L);
    connected_ = Perform(error);
    if (!connected_)
        handle_.reset();
    return connected_;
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
    const bool stored = Perform(error);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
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
