#include "platform/CancellableThread.h"

#include <QEventLoop>

CancellableThread::~CancellableThread() {
    Stop();
}

void CancellableThread::Cancel() {
    requestInterruption();
    // Ends the event loop Get() waits in, and makes every later one return at once.
    quit();
}

void CancellableThread::Stop() {
    Cancel();
    wait();
}

HttpResult CancellableThread::Get(const QString& url, int timeoutMs) const {
    HttpResult result;
    result.Error = QStringLiteral("Cancelled");
    if (isInterruptionRequested())
        return result;
    HttpClient client;
    QEventLoop loop;
    bool done = false;
    client.Get(
        url,
        [&](const HttpResult& answer) {
            result = answer;
            done = true;
            loop.quit();
        },
        timeoutMs);
    if (!done)
        loop.exec();
    // Cancelled: the client drops the request as it goes.
    return result;
}
