#pragma once

#include "platform/PacedWork.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// Another program saves the entry with one datagram beginning "ADD" (upper
// case). The port listens on 127.0.0.1 unless the operator names an address:
// on every interface anyone on the network could save the entry. Datagrams
// are read a few milliseconds' worth at a time, each acted on in order.
class UdpCommandPort : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 12090;
    // Commands sent while the window is busy wait here (the system may give less).
    static constexpr int ReceiveBufferBytes = 1024 * 1024;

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
    // One datagram off the socket; false when none waits.
    bool ReadOne();

    QUdpSocket socket_;
    PacedWork reading_{[this] { return ReadOne(); }, this};
};
