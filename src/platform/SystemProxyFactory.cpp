/*
 * Chooses the proxy for each query: none for "localhost" or a literal loopback address, the
 * system's for other hosts.
 */
#include "platform/SystemProxyFactory.h"

#include <QHostAddress>

QList<QNetworkProxy> SystemProxyFactory::queryProxy(const QNetworkProxyQuery& query) {
    const QString host = query.peerHostName();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}
