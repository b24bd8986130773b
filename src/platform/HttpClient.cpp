#include "platform/HttpClient.h"

#include "platform/SystemProxyFactory.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QUrl RequestUrl(const QString& url) {
    const QString trimmed = url.trimmed();
    return QUrl(trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed);
}

// Why a request ended early; Running while it goes on.
enum class Cut { Running, TimedOut, TooLarge };

HttpResult ResultOf(QNetworkReply& reply, const QString& host, Cut cut, int timeoutMs, qint64 maxBytes) {
    HttpResult result;
    result.Status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cut == Cut::TooLarge) {
        result.Error = HttpClient::TooLargeText(reply.url().toString(), maxBytes);
        return result;
    }
    if (reply.isOpen())
        result.Body = reply.readAll();
    if (cut == Cut::TimedOut) {
        result.Error = QStringLiteral("No answer from %1 within %2 ms").arg(host).arg(timeoutMs);
    } else if (reply.error() != QNetworkReply::NoError) {
        result.Error = reply.errorString();
    } else if (result.Status < 200 || result.Status > 299) {
        result.Error = QStringLiteral("HTTP status %1 from %2").arg(result.Status).arg(host);
    } else {
        result.Ok = true;
    }
    return result;
}

} // namespace

HttpClient::HttpClient() {
    manager_.setProxyFactory(std::make_unique<SystemProxyFactory>().release()); // the manager owns it
}

HttpClient::~HttpClient() {
    // The manager deletes its replies before its connections end: cut them first.
    const auto replies = manager_.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        QObject::disconnect(reply, nullptr, &manager_, nullptr);
}

void HttpClient::Get(const QString& url, Finished finished, int timeoutMs, qint64 maxBytes) {
    Send(url, nullptr, std::move(finished), timeoutMs, maxBytes);
}

void HttpClient::Post(const QString& url, const QByteArray& data, Finished finished, int timeoutMs,
                      qint64 maxBytes) {
    Send(url, &data, std::move(finished), timeoutMs, maxBytes);
}

QString HttpClient::TooLargeText(const QString& url, qint64 maxBytes) {
    return QStringLiteral("%1 is larger than %2 bytes").arg(url).arg(maxBytes);
}

void HttpClient::Send(const QString& url, const QByteArray* postData, Finished finished, int timeoutMs,
                      qint64 maxBytes) {
    const QUrl address = RequestUrl(url);
    if (!address.isValid() || address.host().isEmpty()) {
        HttpResult invalid;
        invalid.Error = QStringLiteral("Invalid address: %1").arg(url);
        QTimer::singleShot(0, &manager_, [finished = std::move(finished), invalid] { finished(invalid); });
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RUZA"));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = postData ? manager_.post(request, *postData) : manager_.get(request);
    auto cut = std::make_shared<Cut>(Cut::Running);
    QTimer::singleShot(timeoutMs, reply, [reply, cut] {
        *cut = Cut::TimedOut;
        reply->abort();
    });
    // The announced length and every block that arrives are held against the cap.
    const auto checkSize = [reply, cut, maxBytes](qint64 received, qint64 total) {
        if (*cut == Cut::Running && (received > maxBytes || total > maxBytes)) {
            *cut = Cut::TooLarge;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &manager_, [reply, checkSize] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        checkSize(0, length.isValid() ? length.toLongLong() : -1);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &manager_, checkSize);
    QObject::connect(
        reply, &QNetworkReply::finished, &manager_,
        [reply, host = address.host(), cut, timeoutMs, maxBytes, finished = std::move(finished)] {
            const HttpResult result = ResultOf(*reply, host, *cut, timeoutMs, maxBytes);
            reply->deleteLater();
            // Last: the callback may end the client.
            finished(result);
        });
}
