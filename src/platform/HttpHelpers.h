#pragma once

#include <QByteArray>
#include <QString>

// Plain blocking HTTP requests for callers on the user-interface thread. They
// wait in a local event loop that leaves out user input, so no handler is
// re-entered from the keyboard or mouse meanwhile.

struct HttpResult {
    bool Ok = false; // a reply with a 2xx status arrived
    int Status = 0;  // HTTP status, 0 when no reply arrived
    QByteArray Body; // reply body, also of an error status
    QString Error;   // why Ok is false; empty when Ok

    QString BodyText() const { return QString::fromUtf8(Body); }
};

inline constexpr int DefaultHttpTimeoutMs = 30000;

// An address without a scheme is taken as http://. Requests go out with the
// agent "RUZA", a form-encoded content type, the system proxy and no cache.
HttpResult HttpGet(const QString& url, int timeoutMs = DefaultHttpTimeoutMs);
HttpResult HttpPost(const QString& url, const QByteArray& data, int timeoutMs = DefaultHttpTimeoutMs);

// Whether the computer is on-line: the system's network state where it can
// tell, else whether any interface besides loopback is up with an address.
bool IsInternetConnected();
