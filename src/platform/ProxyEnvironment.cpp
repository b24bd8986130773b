/*
 * Takes the first of the variables, in the listed order, whose text gives a valid address with a
 * host, and passes over the rest.
 */
#include "platform/ProxyEnvironment.h"

#include <QUrl>

ProxyEnvironment ProxyEnvironment::Read() {
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (value.isEmpty())
            continue;
        // fromUserInput also takes "proxy1:8080", without a scheme.
        const QUrl url = QUrl::fromUserInput(value);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        return {url.host(), url.port() > 0 ? QString::number(url.port()) : QString()};
    }
    return {};
}
