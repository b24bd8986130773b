#pragma once

#include "logbook/lan/LanFrame.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

class QSslSocket;
class QTimer;

// Hands each accepted connection over as a QSslSocket, so that it can speak
// TLS from its first byte.
class LanTlsServer : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

// The hub of a multi-user group: each whole frame one station sends goes to
// every other station that completed the TLS handshake under the group's key
// (LanTls) and whose address is on the admission list. A connection, not its
// address, tells the sender apart, so two stations on one computer hear each
// other. A station that does not complete the handshake within
// HandshakeTimeoutMs, fails it, or later sends bytes that fail their seal is
// closed; a receiver whose unsent output passes MaxBacklog is dropped.
class LanRelay : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 5879;
    static constexpr int HandshakeTimeoutMs = 5000;
    static constexpr qint64 MaxBacklog = 64 * 1024 * 1024;

    explicit LanRelay(std::function<QString()> groupSecret, QObject* parent = nullptr);
    ~LanRelay() override;

    // False (with an event line) without a group secret or TLS, or when the
    // port is taken. The secret is read here, once.
    bool Start(const QHostAddress& address, quint16 port = DefaultPort);
    void Stop();
    bool IsListening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }

    // The addresses that receive relayed frames.
    QStringList Admitted() const { return admitted_; }
    void SetAdmitted(const QStringList& addresses);
    // One entry per open connection, answered or not.
    QStringList ActiveAddresses() const;

signals:
    void EventLine(const QString& line);
    void ConnectionsChanged();

private:
    struct Station;
    void Accept();
    void Encrypted(Station& station);
    void Failed(Station& station, QAbstractSocket::SocketError code);
    void Read(Station& station);
    void Relay(const Station& sender, const QByteArray& text);
    void Drop(Station& station, const QString& why);
    void Forget(QSslSocket* socket);

    std::function<QString()> groupSecret_;
    // The pre-shared key of the secret read at Start.
    QByteArray key_;
    LanTlsServer server_;
    QStringList admitted_;
    std::vector<std::unique_ptr<Station>> stations_;
};
