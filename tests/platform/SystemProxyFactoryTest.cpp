#include "platform/SystemProxyFactory.h"

#include <QUrl>

#include <gtest/gtest.h>

// The downloads and the HTTP client share this factory: a proxy from the
// environment must never catch the program's own loopback servers.
TEST(SystemProxyFactory, LoopbackGoesDirectWhateverTheEnvironmentNames) {
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:9/");
    SystemProxyFactory factory;
    for (const char* url : {"http://localhost:8080/a", "http://LocalHost/a", "http://127.0.0.1:8080/a",
                            "http://127.0.0.5/a", "http://[::1]:8080/a"}) {
        const QList<QNetworkProxy> proxies = factory.queryProxy(QNetworkProxyQuery(QUrl(url)));
        ASSERT_EQ(proxies.size(), 1) << url;
        EXPECT_EQ(proxies.first().type(), QNetworkProxy::NoProxy) << url;
    }
    const QList<QNetworkProxy> outside = factory.queryProxy(QNetworkProxyQuery(QUrl("http://example.org/a")));
    ASSERT_FALSE(outside.isEmpty());
    EXPECT_EQ(outside.first().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(outside.first().port(), 9);
    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}
