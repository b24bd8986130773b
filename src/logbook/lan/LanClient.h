#pragma once

#include "logbook/lan/LanFrame.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QSslSocket>

#include <functional>

// A station's connection to the relay: a TLS connection under the group's
// pre-shared key (LanTls), so both ends prove the secret in the handshake and
// nothing but the relay's own sealed frames is taken afterwards. A handshake
// that fails leaves with "the group secret does not match"; bytes that fail
// their seal later close the connection. There is no automatic reconnection:
// the operator connects again. What is sent while not connected is dropped,
// not kept for later.
class LanClient : public QObject {
    Q_OBJECT
public:
    enum class LineKind { Event, Received, Sent, Error };

    explicit LanClient(std::function<QString()> groupSecret, QObject* parent = nullptr);
    ~LanClient() override;

    // Connects when idle, closes when active; a port that is no number does
    // nothing, and without a group secret or TLS it says so and stays idle.
    void Toggle(const QString& host, const QString& port);
    void Disconnect();

    // The socket is connecting or connected.
    bool IsActive() const;
    bool IsConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QString PeerText() const;

    // The TLS handshake under the group's key is complete.
    bool IsProven() const { return stage_ == Stage::Proven; }

    // The lines as one frame; nothing while not connected. Frames wait until
    // the handshake is complete.
    void SendLines(const QStringList& lines);
    // A free-text message to the other operators.
    void SendMessage(const QString& text);

signals:
    void LogLine(const QString& text, LanClient::LineKind kind);
    void StateChanged();
    // The record and delete lines of one frame from another station.
    void LinesReceived(const QStringList& lines);
    // A free-text message of another operator.
    void MessageReceived(const QString& text);

private:
    enum class Stage { Handshake, Proven };

    void Proven();
    void ReadSocket();
    void HandleFrame(const QByteArray& text);
    void Failed(QAbstractSocket::SocketError code);
    // Logs why and closes; nothing more is logged for this connection.
    void Refuse(const QString& why);
    void WriteFrame(const QStringList& lines);

    std::function<QString()> groupSecret_;
    QSslSocket socket_;
    LanFrameReader reader_;
    QString host_;
    quint16 port_ = 0;
    Stage stage_ = Stage::Handshake;
    // The pre-shared key of the secret read at the last connect.
    QByteArray key_;
    // The connection was closed for a known reason, already logged.
    bool refused_ = false;
    QQueue<QStringList> waiting_;
};
