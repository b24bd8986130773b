#include "platform/LastModifiedProbe.h"

#include "platform/TDownloadUrl.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

LastModifiedProbe::LastModifiedProbe(int slowLimitMs, int timeoutMs, QObject* parent)
    : QObject(parent), slowLimitMs_(slowLimitMs), timeoutMs_(timeoutMs) {}

void LastModifiedProbe::GetLastModified(const QString& url, Answer answer) {
    const QUrl address = TDownloadUrl::RequestUrl(url);
    if (Tripped() || !address.isValid() || address.host().isEmpty()) {
        QTimer::singleShot(0, this, [answer = std::move(answer)] { answer(QString()); });
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("RUZA"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs_);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QNetworkReply* reply = manager_.get(request);
    auto answered = std::make_shared<bool>(false);
    // The headers are all a probe needs: the body is never read.
    const auto finish = [this, reply, clock, answered, answer = std::move(answer)] {
        if (*answered)
            return;
        *answered = true;
        lastProbeMs_ = clock->elapsed();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = status >= 200 && status <= 299;
        const QString header = ok ? QString::fromLatin1(reply->rawHeader("Last-Modified")) : QString();
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
        answer(header);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, finish);
    connect(reply, &QNetworkReply::finished, this, finish);
}
