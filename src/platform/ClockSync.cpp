#include "platform/ClockSync.h"

#include "platform/HttpHelpers.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

#include <ctime>

namespace {

constexpr int PacketSize = 48;
constexpr qint64 NtpToUnixSeconds = 2208988800LL; // 1900-01-01 to 1970-01-01
constexpr int TransmitTimeOffset = 40;

QHostAddress Resolve(const QString& host) {
    const QHostAddress literal(host);
    if (!literal.isNull())
        return literal;
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return info.addresses().value(0);
}

} // namespace

std::optional<QDateTime> QuerySntpTime(const QString& host, quint16 port, int timeoutMs) {
    const QHostAddress server = Resolve(host.trimmed());
    if (server.isNull())
        return std::nullopt;
    QUdpSocket socket;
    QByteArray request(PacketSize, '\0');
    request[0] = 0x1B; // no leap warning, version 3, client mode
    QElapsedTimer roundTrip;
    roundTrip.start();
    if (socket.writeDatagram(request, server, port) != PacketSize)
        return std::nullopt;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams() &&
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            continue;
        const QNetworkDatagram answer = socket.receiveDatagram();
        const QByteArray data = answer.data();
        const int mode = data.size() >= PacketSize ? (data.at(0) & 0x07) : 0;
        if (mode != 4 || answer.senderPort() != port)
            continue; // not a server's answer to us
        const quint32 seconds = qFromBigEndian<quint32>(data.constData() + TransmitTimeOffset);
        const quint32 fraction = qFromBigEndian<quint32>(data.constData() + TransmitTimeOffset + 4);
        if (seconds == 0)
            return std::nullopt; // a server without time ("kiss of death")
        const qint64 ms = (qint64(seconds) - NtpToUnixSeconds) * 1000 + ((qint64(fraction) * 1000) >> 32);
        return QDateTime::fromMSecsSinceEpoch(ms + roundTrip.elapsed() / 2, Qt::UTC);
    }
    return std::nullopt;
}

bool SynchronizeClock(const QString& host) {
    if (!IsInternetConnected())
        return false;
    const std::optional<QDateTime> now = QuerySntpTime(host);
    if (!now)
        return false;
    const qint64 ms = now->toMSecsSinceEpoch();
    timespec time{};
    time.tv_sec = static_cast<time_t>(ms / 1000);
    time.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &time) == 0;
}
