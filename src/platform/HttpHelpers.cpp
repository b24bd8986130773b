#include "platform/HttpHelpers.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The desktop's proxy configuration; loopback never goes through a proxy.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

QUrl RequestUrl(const QString& url) {
    const QString trimmed = url.trimmed();
    return QUrl(trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed);
}

HttpResult Send(const QString& url, const QByteArray* postData, int timeoutMs) {
    HttpResult result;
    const QUrl address = RequestUrl(url);
    if (!address.isValid() || address.host().isEmpty()) {
        result.Error = QStringLiteral("Invalid address: %1").arg(url);
        return result;
    }
    QNetworkAccessManager manager;
    manager.setProxyFactory(std::make_unique<SystemProxyFactory>().release()); // the manager owns it
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RUZA"));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    std::unique_ptr<QNetworkReply> reply(postData ? manager.post(request, *postData) : manager.get(request));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.Body = reply->readAll();
    if (timedOut) {
        result.Error = QStringLiteral("No answer from %1 within %2 ms").arg(address.host()).arg(timeoutMs);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.Error = reply->errorString();
    } else if (result.Status < 200 || result.Status > 299) {
        result.Error = QStringLiteral("HTTP status %1 from %2").arg(result.Status).arg(address.host());
    } else {
        result.Ok = true;
    }
    return result;
}

bool AnyInterfaceOnline() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& networkInterface : interfaces) {
        const auto flags = networkInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                return true;
        }
    }
    return false;
}

} // namespace

HttpResult HttpGet(const QString& url, int timeoutMs) {
    return Send(url, nullptr, timeoutMs);
}

HttpResult HttpPost(const QString& url, const QByteArray& data, int timeoutMs) {
    return Send(url, &data, timeoutMs);
}

bool IsInternetConnected() {
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const QNetworkInformation* information = QNetworkInformation::instance();
        if (information && information->reachability() != QNetworkInformation::Reachability::Unknown)
            return information->reachability() == QNetworkInformation::Reachability::Online;
    }
    return AnyInterfaceOnline();
}
