#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// Another program saves the entry with one datagram beginning "ADD" (upper
// case). The port listens on 127.0.0.1 unless the operator names an address:
// on every interface anyone on the network could save the entry.
class UdpCommandPort : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 12090;

    explicit UdpCommandPort(QObject* parent = nullptr);

    // False (with Problem) when the port is taken.
    bool Listen(const QHostAddress& address, quint16 port = DefaultPort);
    quint16 Port() const { return socket_.localPort(); }

    static bool IsSaveCommand(const QByteArray& datagram);

signals:
    void SaveRequested();
    // Every datagram, for the developer trace.
    void Received(const QString& from, const QString& text);
    void Problem(const QString& text);

private:
    void Read();

    QUdpSocket socket_;
};
