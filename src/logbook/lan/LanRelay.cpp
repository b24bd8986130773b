#include "logbook/lan/LanRelay.h"

#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanMessageText.h"

#include <QTcpSocket>
#include <QTimer>

struct LanRelay::Station {
    QTcpSocket* Socket = nullptr;
    QString Address;
    LanFrameReader Reader;
    QByteArray Challenge;
    bool Answered = false;
    // Closed; forgotten once the event that closed it has returned.
    bool Dropped = false;
    QTimer Deadline;
};

namespace {

QString AddressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

LanRelay::LanRelay(std::function<QString()> groupSecret, QObject* parent)
    : QObject(parent), groupSecret_(std::move(groupSecret)) {
    connect(&server_, &QTcpServer::newConnection, this, &LanRelay::Accept);
}

LanRelay::~LanRelay() {
    // Whoever listens may be half gone already.
    blockSignals(true);
    Stop();
}

bool LanRelay::Start(const QHostAddress& address, quint16 port) {
    if (server_.isListening())
        return true;
    emit EventLine(QStringLiteral("Server starting"));
    if (!groupSecret_ || groupSecret_().isEmpty()) {
        emit EventLine(QStringLiteral("The server does not start without the group's secret"));
        return false;
    }
    if (!server_.listen(address, port)) {
        emit EventLine(QStringLiteral("Cannot listen on %1:%2: %3")
                           .arg(address.toString())
                           .arg(port)
                           .arg(server_.errorString()));
        return false;
    }
    emit EventLine(QStringLiteral("Listening on port %1").arg(server_.serverPort()));
    return true;
}

void LanRelay::Stop() {
    const bool wasListening = server_.isListening();
    server_.close();
    for (const auto& station : stations_) {
        station->Socket->disconnect(this);
        station->Socket->abort();
        station->Socket->deleteLater();
    }
    stations_.clear();
    if (wasListening) {
        emit EventLine(QStringLiteral("Server stopped"));
        emit ConnectionsChanged();
    }
}

void LanRelay::SetAdmitted(const QStringList& addresses) {
    admitted_.clear();
    for (const QString& address : addresses)
        if (!address.trimmed().isEmpty() && !admitted_.contains(address.trimmed()))
            admitted_ << address.trimmed();
    admitted_.sort();
}

QStringList LanRelay::ActiveAddresses() const {
    QStringList addresses;
    for (const auto& station : stations_)
        addresses << station->Address;
    addresses.sort();
    return addresses;
}

void LanRelay::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto station = std::make_unique<Station>();
        Station* raw = station.get();
        raw->Socket = socket;
        raw->Address = AddressText(socket->peerAddress());
        raw->Challenge = LanGroupSecret::NewChallenge();
        raw->Deadline.setSingleShot(true);
        connect(&raw->Deadline, &QTimer::timeout, this,
                [this, raw] { Drop(*raw, QStringLiteral(" - no answer to the challenge; closed")); });
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { Read(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, raw] {
            emit EventLine(raw->Address + QStringLiteral(" - disconnected"));
            Forget(socket);
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, raw](QAbstractSocket::SocketError code) {
            if (code != QAbstractSocket::RemoteHostClosedError)
                emit EventLine(raw->Address + QStringLiteral(" - error. Code = %1").arg(static_cast<int>(code)));
        });
        stations_.push_back(std::move(station));
        emit EventLine(raw->Address + QStringLiteral(" - connection accepted"));
        socket->write(LanFrame(LanMessageText::FromLines(
            {LanMessageText::Line(LanMessageText::Challenge, QString::fromLatin1(raw->Challenge))})));
        raw->Deadline.start(ChallengeTimeoutMs);
        emit ConnectionsChanged();
    }
}

void LanRelay::Read(Station& station) {
    QTcpSocket* socket = station.Socket;
    const bool ok = station.Reader.Read(socket->readAll(), [&](const QByteArray& text) {
        if (!station.Dropped)
            HandleFrame(station, text);
    });
    if (!ok && !station.Dropped)
        Drop(station, QStringLiteral(" - sent a frame of impossible length; closed"));
}

void LanRelay::HandleFrame(Station& station, const QByteArray& text) {
    if (station.Answered) {
        Relay(station, text);
        return;
    }
    using LanGroupSecret::Role;
    const QString line = LanMessageText::ToLines(text).value(0);
    const QString secret = groupSecret_ ? groupSecret_() : QString();
    const QByteArray proof = LanMessageText::ValueOf(line, 1).toLatin1();
    const QByteArray stationNonce = LanMessageText::ValueOf(line, 2).toLatin1();
    if (LanMessageText::KindOf(line) != LanMessageText::Answer ||
        !LanGroupSecret::Verify(Role::Station, secret, station.Challenge, stationNonce, proof)) {
        // Told before it is closed, so its operator learns why.
        station.Socket->write(
            LanFrame(LanMessageText::FromLines({LanMessageText::Line(LanMessageText::Refused, LanGroupSecret::Mismatch)})));
        station.Socket->flush();
        Drop(station, QStringLiteral(" - wrong answer to the challenge (") + LanGroupSecret::Mismatch +
                          QStringLiteral("); closed"));
        return;
    }
    station.Answered = true;
    station.Deadline.stop();
    station.Socket->write(LanFrame(LanMessageText::FromLines({LanMessageText::Line(
        LanMessageText::Proof,
        QString::fromLatin1(LanGroupSecret::Proof(Role::Relay, secret, station.Challenge, stationNonce)))})));
    emit EventLine(station.Address + QStringLiteral(" - connected"));
}

void LanRelay::Relay(const Station& sender, const QByteArray& text) {
    const QByteArray frame = LanFrame(text);
    std::vector<Station*> slow;
    for (const auto& station : stations_) {
        if (station.get() == &sender || !station->Answered || station->Dropped ||
            !admitted_.contains(station->Address))
            continue;
        if (station->Socket->bytesToWrite() + frame.size() > MaxBacklog) {
            slow.push_back(station.get());
            continue;
        }
        station->Socket->write(frame);
        emit EventLine(QStringLiteral("< a message is sent away a client: ") + station->Address);
    }
    for (Station* station : slow)
        Drop(*station, QStringLiteral(" - reads too slowly; dropped"));
}

void LanRelay::Drop(Station& station, const QString& why) {
    if (station.Dropped)
        return;
    station.Dropped = true;
    station.Deadline.stop();
    emit EventLine(station.Address + why);
    QTcpSocket* socket = station.Socket;
    socket->disconnect(this);
    socket->abort();
    // The station may be the one whose frame is being read.
    QMetaObject::invokeMethod(this, [this, socket] { Forget(socket); }, Qt::QueuedConnection);
}

void LanRelay::Forget(QTcpSocket* socket) {
    for (auto it = stations_.begin(); it != stations_.end(); ++it) {
        if ((*it)->Socket != socket)
            continue;
        socket->deleteLater();
        stations_.erase(it);
        emit ConnectionsChanged();
        return;
    }
}
