#pragma once

#include "logbook/lan/LanFrame.h"

#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTcpSocket>

#include <functional>

// A station's connection to the relay: sends its messages as frames, proves
// the group's secret to the relay and has the relay prove it back, and hands
// on what the other stations send once the relay has proved it. A relay that
// refuses this station's proof or gives a wrong one of its own is left with
// "the group secret does not match". There is no automatic reconnection: the
// operator connects again. What is sent while not connected is dropped, not
// kept for later.
class LanClient : public QObject {
    Q_OBJECT
public:
    enum class LineKind { Event, Received, Sent, Error };

    explicit LanClient(std::function<QString()> groupSecret, QObject* parent = nullptr);
    ~LanClient() override;

    // Connects when idle, closes when active; a port that is no number does nothing.
    void Toggle(const QString& host, const QString& port);
    void Disconnect();

    // The socket is connecting or connected.
    bool IsActive() const;
    bool IsConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QString PeerText() const;

    // Both sides have proved the group's secret.
    bool IsProven() const { return stage_ == Stage::Proven; }

    // The lines as one frame; nothing while not connected. Frames wait until
    // the relay has proved the group's secret.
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
    enum class Stage { AwaitingChallenge, AwaitingProof, Proven };

    void ReadSocket();
    void HandleFrame(const QByteArray& text);
    // One frame of the handshake; anything out of turn closes the connection.
    void Handshake(const QString& line);
    void Refuse(const QString& why);
    void WriteFrame(const QStringList& lines);

    std::function<QString()> groupSecret_;
    QTcpSocket socket_;
    LanFrameReader reader_;
    QString host_;
    quint16 port_ = 0;
    Stage stage_ = Stage::AwaitingChallenge;
    QByteArray relayNonce_;
    QByteArray stationNonce_;
    // The connection was closed for a known reason, already logged.
    bool refused_ = false;
    QQueue<QStringList> waiting_;
};
