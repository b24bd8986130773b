/*
 * Receives datagrams and turns those that begin with the command into save requests; the socket's
 * readyRead starts the paced reading, which takes them through ReadOne one by one.
 */
#include "station/outside/UdpCommandPort.h"

#include <QNetworkDatagram>
#include <QVariant>

UdpCommandPort::UdpCommandPort(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, &reading_, &PacedWork::Run);
}

bool UdpCommandPort::Listen(const QHostAddress& address, quint16 port) {
    if (socket_.bind(address, port)) {
        // The option acts on the system socket, which exists only after the bind.
        socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(ReceiveBufferBytes));
        return true;
    }
    emit Problem(QStringLiteral("The UDP command port %1:%2 is taken (%3); \"ADD\" datagrams are not heard")
                     .arg(address.toString())
                     .arg(port)
                     .arg(socket_.errorString()));
    return false;
}

// Only the first three bytes count: "ADD" and "ADD 1" save, "add" and " ADD" do not.
bool UdpCommandPort::IsSaveCommand(const QByteArray& datagram) {
    return datagram.startsWith("ADD");
}

bool UdpCommandPort::ReadOne() {
    if (!socket_.hasPendingDatagrams())
        return false;
    const QNetworkDatagram datagram = socket_.receiveDatagram();
    // The trace signal goes out before the save request, so the trace shows a command ahead of its
    // effects.
    emit Received(datagram.senderAddress().toString(), QString::fromLatin1(datagram.data()));
    if (IsSaveCommand(datagram.data()))
        emit SaveRequested();
    return true;
}
