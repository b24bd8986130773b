#include "logbook/lan/LanRelay.h"

#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanTls.h"

#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QTimer>

struct LanRelay::Station {
    QSslSocket* Socket = nullptr;
    QString Address;
    LanFrameReader Reader;
    // The TLS handshake under the group's key is complete.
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

void LanTlsServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (socket->setSocketDescriptor(descriptor))
        addPendingConnection(socket);
    else
        delete socket;
}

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
    const QString secret = groupSecret_ ? groupSecret_() : QString();
    if (secret.isEmpty()) {
        emit EventLine(QStringLiteral("The server does not start without the group's secret"));
        return false;
    }
    if (!LanTls::Available()) {
        emit EventLine(LanTls::Unavailable());
        return false;
    }
    if (const QString warning = LanGroupSecret::ShortWarning(secret); !warning.isEmpty())
        emit EventLine(warning);
    key_ = LanGroupSecret::PreSharedKey(secret);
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
    while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
        auto station = std::make_unique<Station>();
        Station* raw = station.get();
        raw->Socket = socket;
        raw->Address = AddressText(socket->peerAddress());
        raw->Deadline.setSingleShot(true);
        connect(&raw->Deadline, &QTimer::timeout, this,
                [this, raw] { Drop(*raw, QStringLiteral(" - no TLS handshake in time; closed")); });
        connect(socket, &QSslSocket::preSharedKeyAuthenticationRequired, this,
                [this](QSslPreSharedKeyAuthenticator* authenticator) { LanTls::Answer(*authenticator, key_); });
        connect(socket, &QSslSocket::encrypted, this, [this, raw] { Encrypted(*raw); });
        connect(socket, &QSslSocket::readyRead, this, [this, raw] { Read(*raw); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket, raw] {
            emit EventLine(raw->Address + QStringLiteral(" - disconnected"));
            Forget(socket);
        });
        connect(socket, &QSslSocket::errorOccurred, this,
                [this, raw](QAbstractSocket::SocketError code) { Failed(*raw, code); });
        stations_.push_back(std::move(station));
        emit EventLine(raw->Address + QStringLiteral(" - connection accepted"));
        socket->setSslConfiguration(LanTls::Configuration());
        socket->startServerEncryption();
        raw->Deadline.start(HandshakeTimeoutMs);
        emit ConnectionsChanged();
    }
}

void LanRelay::Encrypted(Station& station) {
    station.Answered = true;
    station.Deadline.stop();
    emit EventLine(station.Address + QStringLiteral(" - connected"));
}

void LanRelay::Failed(Station& station, QAbstractSocket::SocketError code) {
    if (station.Dropped || code == QAbstractSocket::RemoteHostClosedError)
        return;
    const QString why = station.Socket->errorString();
    if (code == QAbstractSocket::SslHandshakeFailedError && !station.Answered)
        Drop(station, QStringLiteral(" - TLS handshake failed (") + LanGroupSecret::Mismatch +
                          QStringLiteral(", or no station of this program: ") + why + QStringLiteral("); closed"));
    else if (LanTls::IsTlsError(code))
        // Bytes that fail their seal: someone between the station and here wrote them.
        Drop(station, QStringLiteral(" - sent data that failed its TLS check (") + why + QStringLiteral("); closed"));
    else
        emit EventLine(station.Address + QStringLiteral(" - error. Code = %1").arg(static_cast<int>(code)));
}

void LanRelay::Read(Station& station) {
    if (!station.Answered)
        return;
    QSslSocket* socket = station.Socket;
    const bool ok = station.Reader.Read(socket->readAll(), [&](const QByteArray& text) {
        if (!station.Dropped)
            Relay(station, text);
    });
    if (!ok && !station.Dropped)
        Drop(station, QStringLiteral(" - sent a frame of impossible length; closed"));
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
    QSslSocket* socket = station.Socket;
    socket->disconnect(this);
    socket->abort();
    // The station may be the one whose frame is being read.
    QMetaObject::invokeMethod(this, [this, socket] { Forget(socket); }, Qt::QueuedConnection);
}

void LanRelay::Forget(QSslSocket* socket) {
    for (auto it = stations_.begin(); it != stations_.end(); ++it) {
        if ((*it)->Socket != socket)
            continue;
        socket->deleteLater();
        stations_.erase(it);
        emit ConnectionsChanged();
        return;
    }
}
