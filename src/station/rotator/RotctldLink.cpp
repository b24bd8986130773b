#include "station/rotator/RotctldLink.h"

#include "station/StationLogging.h"

namespace {
// Hamlib's directions of the move command.
constexpr int kCounterClockwise = 8;
constexpr int kClockwise = 16;
constexpr int kTurnSpeed = 50; // percent
} // namespace

RotctldLink::RotctldLink(const QString& host, quint16 port) : host_(host), port_(port) {
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
        for (const QByteArray& command : std::exchange(waiting_, {}))
            socket_.write(command);
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_, [this] {
        qCWarning(lcStation) << "rotctld at" << host_ << port_ << ":" << socket_.errorString();
        waiting_.clear();
    });
}

QByteArray RotctldLink::BearingCommand(int azimuth, bool longPath) {
    const int bearing = ((longPath ? azimuth + 180 : azimuth) % 360 + 360) % 360;
    return "P " + QByteArray::number(bearing) + " 0\n";
}

QByteArray RotctldLink::TurnCommand(bool left) {
    return "M " + QByteArray::number(left ? kCounterClockwise : kClockwise) + ' ' + QByteArray::number(kTurnSpeed) +
           '\n';
}

void RotctldLink::Send(const QByteArray& command) {
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        socket_.write(command);
        return;
    }
    waiting_ << command;
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        socket_.connectToHost(host_, port_);
}

void RotctldLink::Track(int azimuth, const QString&, qint64, int, bool longPath) {
    if (azimuth != -1)
        Send(BearingCommand(azimuth, longPath));
}

void RotctldLink::Stop() {
    Send("S\n");
}

void RotctldLink::Park() {
    Send("K\n");
}

void RotctldLink::Turn(bool left) {
    Send(TurnCommand(left));
}

void RotctldLink::StopTurning() {
    Send("S\n");
}
