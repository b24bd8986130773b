#include "platform/HttpHelpers.h"

#include <QEventLoop>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {

using Request = std::function<void(HttpClient& client, HttpClient::Finished finished)>;

// The loop runs on the pool thread, which nothing else waits on meanwhile.
QFuture<HttpResult> OnPoolThread(Request request) {
    auto promise = std::make_shared<QPromise<HttpResult>>();
    QFuture<HttpResult> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, request = std::move(request)] {
        HttpClient client;
        QEventLoop loop;
        bool done = false;
        request(client, [&](const HttpResult& result) {
            promise->addResult(result);
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec();
        promise->finish();
    });
    return future;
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

QFuture<HttpResult> HttpGet(const QString& url, int timeoutMs, qint64 maxBytes) {
    return OnPoolThread([url, timeoutMs, maxBytes](HttpClient& client, HttpClient::Finished finished) {
        client.Get(url, std::move(finished), timeoutMs, maxBytes);
    });
}

QFuture<HttpResult> HttpPost(const QString& url, const QByteArray& data, int timeoutMs, qint64 maxBytes) {
    return OnPoolThread([url, data, timeoutMs, maxBytes](HttpClient& client, HttpClient::Finished finished) {
        client.Post(url, data, std::move(finished), timeoutMs, maxBytes);
    });
}

bool IsInternetConnected() {
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const QNetworkInformation* information = QNetworkInformation::instance();
        if (information && information->reachability() != QNetworkInformation::Reachability::Unknown)
            return information->reachability() == QNetworkInformation::Reachability::Online;
    }
    return AnyInterfaceOnline();
}
