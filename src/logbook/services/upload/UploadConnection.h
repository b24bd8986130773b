#pragma once

#include "logbook/services/upload/UploadRequest.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QSslSocket;

// A proxy the uploads go through; no host: straight to the service.
struct UploadProxy {
    QString Host;
    quint16 Port = 80;

    bool Used() const { return !Host.trimmed().isEmpty(); }
};

// One request on one connection, as the services want it: the bytes written
// unchanged, the whole answer read until the service closes. HTTPS checks
// the service's certificate; through a proxy an HTTP request goes to the
// proxy as it is, an HTTPS one through a CONNECT tunnel. Loopback addresses
// never go through the proxy.
class UploadConnection : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Answered, NetworkError };
    Q_ENUM(Outcome)

    explicit UploadConnection(QObject* parent = nullptr);
    ~UploadConnection() override;

    // Ends a request still running without a Finished signal, then starts this one.
    void Send(const UploadEndpoint& endpoint, const UploadProxy& proxy, const QByteArray& request);
    void Abort();
    bool IsBusy() const { return socket_ != nullptr; }

    // The longest a request may take from the connect to the last byte.
    void SetTimeoutMs(int ms) { timeout_.setInterval(ms); }

signals:
    // The socket's state in the status panel's words: "Lookup", "Connecting",
    // "Connect", "Write", "Read", "Disconnect", "Error".
    void StateChanged(const QString& state);
    // Answered: `answer` is the raw answer; NetworkError: `answer` is the reason.
    void Finished(UploadConnection::Outcome outcome, const QByteArray& answer);

private:
    void Connected();
    void TunnelRead();
    void WriteRequest();
    void Fail(const QString& reason);
    void Close();
    void Done();

    std::unique_ptr<QSslSocket> socket_;
    UploadEndpoint endpoint_;
    QByteArray request_;
    QByteArray answer_;
    bool tunnel_ = false;    // a CONNECT is under way
    bool encrypted_ = false; // the request goes over TLS
    QTimer timeout_;
};
