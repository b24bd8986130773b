#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpResult.h"

#include <QThread>

// A worker thread that runs one job and can be told to stop at any moment.
// Cancel() ends the request the job waits for at once and makes every later
// one fail at once; Stop() cancels and joins. A subclass calls Stop() in its
// own destructor, before the members its run() reads go, so whoever deletes
// a running worker (its owner's window closing) waits only for the job to
// notice, never for a server.
class CancellableThread : public QThread {
    Q_OBJECT
public:
    using QThread::QThread;
    ~CancellableThread() override;

    // Thread-safe.
    void Cancel();
    void Stop();
    bool Cancelled() const { return isInterruptionRequested(); }

protected:
    // A GET made from run() and waited for on this thread; a cancelled wait
    // returns a failed result.
    HttpResult Get(const QString& url, int timeoutMs = DefaultHttpTimeoutMs) const;
};
