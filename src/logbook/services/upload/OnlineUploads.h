#pragma once

#include "logbook/services/upload/UploadConnection.h"
#include "logbook/services/upload/UploadQueue.h"
#include "logbook/services/upload/UploadRequest.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// The sender of the upload queue: one request per connection, HRDLog before
// the others, in the order they were queued. An upload leaves the queue only
// when its service took it; a refusal stays, marked failed with the answer,
// until the operator sends it again or drops it; a network failure keeps it
// waiting and tries again after a delay that doubles up to a quarter of an
// hour. Logins are asked for at the moment of sending, so none is ever
// written into the queue.
class OnlineUploads : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The login of an upload kind for the log of that number; none when
        // the log is gone.
        std::function<std::optional<UploadCredentials>(UploadKind, qint64 logIndex)> Credentials;
        // Where the service takes uploads.
        std::function<UploadEndpoint(UploadService)> Endpoint;
        std::function<UploadProxy()> Proxy;
    };

    OnlineUploads(UploadQueue& queue, Hooks hooks, QObject* parent = nullptr);

    // Queues the upload and starts sending when nothing is under way. False
    // when it could not be kept.
    bool Enqueue(UploadKind kind, qint64 logIndex, const QString& text);
    // Sends what waits, unless a request or a retry delay is under way.
    void Kick();
    bool Resend(qint64 id);
    bool Drop(qint64 id);

    const UploadQueue& Queue() const { return queue_; }
    bool IsSending() const { return sending_.has_value(); }
    // The first retry delay after a network failure; each further one doubles.
    void SetRetryDelayMs(int ms) { firstDelayMs_ = ms; }
    UploadConnection& Connection() { return connection_; }

signals:
    // An upload of this kind starts: where to, and the request as shown (password masked).
    void Started(UploadKind kind, const QString& address, const QString& shownRequest);
    void StateChanged(const QString& state);
    // The answer of the service, or the reason no answer came.
    void Answered(UploadKind kind, const QString& answer, bool accepted);
    void QueueChanged();

private:
    void SendNext();
    void Finished(UploadConnection::Outcome outcome, const QByteArray& answer);

    UploadQueue& queue_;
    Hooks hooks_;
    UploadConnection connection_;
    std::optional<UploadEntry> sending_;
    QTimer retry_;
    int firstDelayMs_ = 5000;
    int delayMs_ = 0;
};
