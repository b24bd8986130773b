#pragma once

#include "logbook/lan/LanFrame.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

// The hub of a multi-user group: each whole frame one station sends goes to
// every other station that answered the group's challenge and whose address
// is on the admission list. A connection, not its address, tells the sender
// apart, so two stations on one computer hear each other. A station that
// does not answer within ChallengeTimeoutMs, or answers wrong, is closed; a
// receiver whose unsent output passes MaxBacklog is dropped.
class LanRelay : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 5879;
    static constexpr int ChallengeTimeoutMs = 5000;
    static constexpr qint64 MaxBacklog = 64 * 1024 * 1024;

    explicit LanRelay(std::function<QString()> groupSecret, QObject* parent = nullptr);
    ~LanRelay() override;

    // False (with an event line) without a group secret or when the port is taken.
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
    void Read(Station& station);
    void HandleFrame(Station& station, const QByteArray& text);
    void Relay(const Station& sender, const QByteArray& text);
    void Drop(Station& station, const QString& why);
    void Forget(QTcpSocket* socket);

    std::function<QString()> groupSecret_;
    QTcpServer server_;
    QStringList admitted_;
    std::vector<std::unique_ptr<Station>> stations_;
};
