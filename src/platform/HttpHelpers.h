#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpResult.h"

#include <QFuture>

// Requests for routines that need the answer before they go on, such as a
// job of the progress window. Each runs on a pool thread with a client and an
// event loop of its own, so the calling thread never runs a loop for it; the
// future holds the result. The rules are HttpClient's.
QFuture<HttpResult> HttpGet(const QString& url, int timeoutMs = DefaultHttpTimeoutMs,
                            qint64 maxBytes = DefaultHttpMaxBytes);
QFuture<HttpResult> HttpPost(const QString& url, const QByteArray& data, int timeoutMs = DefaultHttpTimeoutMs,
                             qint64 maxBytes = DefaultHttpMaxBytes);

// Whether the computer is on-line: the system's network state where it can
// tell, else whether any interface besides loopback is up with an address.
bool IsInternetConnected();
