#pragma once

#include "platform/HttpResult.h"

#include <QNetworkAccessManager>

#include <functional>

inline constexpr int DefaultHttpTimeoutMs = 30000;

// HTTP requests that never wait: each request ends in one call of its
// callback from the event loop of the client's thread, also when the address
// is unusable. A client destroyed first drops its requests without calling
// back. An address without a scheme is taken as http://. Requests go out with
// the agent "RUZA", a form-encoded content type, the system proxy (never for
// loopback) and no cache; a request not finished within its time-out is
// aborted and reported as unanswered.
class HttpClient {
public:
    using Finished = std::function<void(const HttpResult& result)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(const QString& url, Finished finished, int timeoutMs = DefaultHttpTimeoutMs);
    void Post(const QString& url, const QByteArray& data, Finished finished,
              int timeoutMs = DefaultHttpTimeoutMs);

private:
    void Send(const QString& url, const QByteArray* postData, Finished finished, int timeoutMs);

    // Owns the replies and is the context of every connection.
    QNetworkAccessManager manager_;
};
