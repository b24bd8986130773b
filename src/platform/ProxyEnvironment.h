#pragma once

#include <QString>

// The desktop's proxy as the environment gives it: https_proxy, then
// http_proxy (either in capitals too), such as "http://proxy1:8080/". Host
// and port are empty when none is set; the port is empty when the address
// names none.
struct ProxyEnvironment {
    QString Host;
    QString Port;

    static ProxyEnvironment Read();
};
