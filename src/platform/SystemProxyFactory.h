#pragma once

#include <QNetworkProxyFactory>

// The desktop's proxy configuration (http_proxy, https_proxy); loopback never
// goes through a proxy.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};
