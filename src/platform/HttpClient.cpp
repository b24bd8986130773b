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

HttpResult ResultOf(QNetworkReply& reply, const QString& host, bool timedOut, int timeoutMs) {
    HttpResult result;
    result.Status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.isOpen())
        result.Body = reply.readAll();
    if (timedOut) {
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

void HttpClient::Get(const QString& url, Finished finished, int timeoutMs) {
    Send(url, nullptr, std::move(finished), timeoutMs);
}

void HttpClient::Post(const QString& url, const QByteArray& data, Finished finished, int timeoutMs) {
    Send(url, &data, std::move(finished), timeoutMs);
}

void HttpClient::Send(const QString& url, const QByteArray* postData, Finished finished, int timeoutMs) {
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
    auto timedOut = std::make_shared<bool>(false);
    QTimer::singleShot(timeoutMs, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &manager_,
                     [reply, host = address.host(), timedOut, timeoutMs, finished = std::move(finished)] {
                         const HttpResult result = ResultOf(*reply, host, *timedOut, timeoutMs);
                         reply->deleteLater();
                         // Last: the callback may end the client.
                         finished(result);
                     });
}
