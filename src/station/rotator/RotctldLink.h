#pragma once

#include "station/rotator/RotatorLink.h"

#include <QByteArrayList>
#include <QTcpSocket>

// Hamlib's rotctld over its network protocol: the bearing with "P", stop "S",
// park "K", turning with "M". Commands wait in order while the connection is
// made; the answers are read and dropped.
class RotctldLink : public RotatorLink {
public:
    static constexpr quint16 DefaultPort = 4533;

    RotctldLink(const QString& host, quint16 port);

    // The command lines, each ending in a line feed.
    static QByteArray BearingCommand(int azimuth, bool longPath);
    static QByteArray TurnCommand(bool left);

    void Track(int azimuth, const QString& call, qint64 frequency10Hz, int radio, bool longPath) override;
    void Stop() override;
    void Park() override;
    void Turn(bool left) override;
    void StopTurning() override;

private:
    void Send(const QByteArray& command);

    QString host_;
    quint16 port_;
    QTcpSocket socket_;
    QByteArrayList waiting_;
};
