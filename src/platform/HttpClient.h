#pragma once

#include "platform/HttpResult.h"

#include <QNetworkAccessManager>

#include <functional>

inline constexpr int DefaultHttpTimeoutMs = 30000;
// A reply read into memory is at most this large unless its caller allows
// more: a web page, a call-book answer or a version text is far smaller.
inline constexpr qint64 DefaultHttpMaxBytes = 4LL * 1024 * 1024;

// HTTP requests that never wait: each request ends in one call of its
// callback from the event loop of the client's thread, also when the address
// is unusable. A client destroyed first drops its requests without calling
// back. An address without a scheme is taken as http://. Requests go out with
// the agent "RUZA", a form-encoded content type, the system proxy (never for
// loopback) and no cache; a request not finished within its time-out is
// aborted and reported as unanswered. A reply that announces or delivers
// more than its size cap is aborted as soon as that shows, so no more than
// the cap and one network block is ever held.
class HttpClient {
public:
    using Finished = std::function<void(const HttpResult& result)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(const QString& url, Finished finished, int timeoutMs = DefaultHttpTimeoutMs,
             qint64 maxBytes = DefaultHttpMaxBytes);
    void Post(const QString& url, const QByteArray& data, Finished finished,
              int timeoutMs = DefaultHttpTimeoutMs, qint64 maxBytes = DefaultHttpMaxBytes);

    // "<address> is larger than <n> bytes", the failure of a reply past its cap.
    static QString TooLargeText(const QString& url, qint64 maxBytes);

private:
    void Send(const QString& url, const QByteArray* postData, Finished finished, int timeoutMs,
              qint64 maxBytes);

    // Owns the replies and is the context of every connection.
    QNetworkAccessManager manager_;
};
