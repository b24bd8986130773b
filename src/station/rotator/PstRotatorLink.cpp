/*
 * Sends a rotator program short tagged texts over UDP, one command or value in each datagram. The
 * functions ending in Datagram or Datagrams only build bytes, and the others pass these to Send,
 * the single place that writes to the socket. Nothing is read back, so a caller does not learn
 * whether the rotator moved.
 */
#include "station/rotator/PstRotatorLink.h"

#include <QRegularExpression>

std::unique_ptr<PstRotatorLink> PstRotatorLink::Create(const QString& address, quint16 port, QString* error) {
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    const QString text = address.trimmed();
    QHostAddress host;
    if (!dotted.match(text).hasMatch() || !host.setAddress(text) ||
        host.protocol() != QAbstractSocket::IPv4Protocol || host == QHostAddress::Broadcast) {
        if (error)
            *error = QStringLiteral("\"%1\" is no IP address such as 127.0.0.1: nothing is sent to the rotator")
                         .arg(address);
        return nullptr;
    }
    return std::unique_ptr<PstRotatorLink>(new PstRotatorLink(host, port));
}

QList<QByteArray> PstRotatorLink::TrackDatagrams(int azimuth, const QString& call, qint64 frequency10Hz, int radio,
                                                 bool longPath) {
    QList<QByteArray> datagrams;
    // -1 means no azimuth, while 0 is a real heading and is sent. With azimuth 45, an empty call,
    // frequency 0 and short path, the list holds two datagrams: AZIMUTH 45 and LP 0.
    if (azimuth != -1)
        datagrams << "<PST><AZIMUTH>" + QByteArray::number(azimuth) + "</AZIMUTH></PST> ";
    if (!call.isEmpty())
        datagrams << "<PST><CALL>" + call.toLatin1() + "</CALL></PST>";
    if (frequency10Hz != 0)
        datagrams << "<PST><FREQUENCY>" + QByteArray::number(frequency10Hz) + "</FREQUENCY><RADIO>" +
                         QByteArray::number(radio) + "</RADIO></PST>";
    // Added without a condition, so a long path set earlier is cleared by the next short path
    // call.
    datagrams << (longPath ? QByteArray("<PST><LP>1</LP></PST>") : QByteArray("<PST><LP>0</LP></PST>"));
    return datagrams;
}

QByteArray PstRotatorLink::StopDatagram() {
    return "<PST><STOP>1</STOP></PST>";
}

QByteArray PstRotatorLink::ParkDatagram() {
    return "<PST><PARK>1</PARK></PST>";
}

QByteArray PstRotatorLink::TurnDatagram(bool left) {
    return left ? QByteArray("<PST><LEFT>1</LEFT></PST>") : QByteArray("<PST><RIGHT>1</RIGHT ></PST>");
}

QByteArray PstRotatorLink::StopTurningDatagram() {
    return "<PST><STOPR>1</STOPR></PST>";
}

void PstRotatorLink::Send(const QByteArray& datagram) {
    socket_.writeDatagram(datagram, address_, port_);
}

void PstRotatorLink::Track(int azimuth, const QString& call, qint64 frequency10Hz, int radio, bool longPath) {
    for (const QByteArray& datagram : TrackDatagrams(azimuth, call, frequency10Hz, radio, longPath))
        Send(datagram);
}

void PstRotatorLink::Stop() {
    Send(StopDatagram());
}

void PstRotatorLink::Park() {
    Send(ParkDatagram());
}

void PstRotatorLink::Turn(bool left) {
    Send(TurnDatagram(left));
}

void PstRotatorLink::StopTurning() {
    Send(StopTurningDatagram());
}
