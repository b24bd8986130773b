#pragma once

#include "station/rotator/RotatorLink.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

// PstRotator's UDP tracker: one tagged datagram per command.
class PstRotatorLink : public RotatorLink {
public:
    static constexpr quint16 DefaultPort = 12040;

    // Nothing with the reason in error when address is no dotted IPv4
    // address: a broadcast would reach every host of the network.
    static std::unique_ptr<PstRotatorLink> Create(const QString& address, quint16 port, QString* error);

    // The datagrams of one tracking call, in order: bearing, call, frequency, long path.
    static QList<QByteArray> TrackDatagrams(int azimuth, const QString& call, qint64 frequency10Hz, int radio,
                                            bool longPath);
    static QByteArray StopDatagram();
    static QByteArray ParkDatagram();
    static QByteArray TurnDatagram(bool left);
    static QByteArray StopTurningDatagram();

    void Track(int azimuth, const QString& call, qint64 frequency10Hz, int radio, bool longPath) override;
    void Stop() override;
    void Park() override;
    void Turn(bool left) override;
    void StopTurning() override;

private:
    PstRotatorLink(const QHostAddress& address, quint16 port) : address_(address), port_(port) {}
    void Send(const QByteArray& datagram);

    QHostAddress address_;
    quint16 port_;
    QUdpSocket socket_;
};
