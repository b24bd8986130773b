#include "logbook/lan/LanClient.h"

#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanMessageText.h"
#include "logbook/lan/LanTls.h"

#include <QSslPreSharedKeyAuthenticator>

LanClient::LanClient(std::function<QString()> groupSecret, QObject* parent)
    : QObject(parent), groupSecret_(std::move(groupSecret)) {
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        emit LogLine(QStringLiteral("Connected."), LineKind::Event);
        emit StateChanged();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (!refused_)
            emit LogLine(QStringLiteral("Server disconected"), LineKind::Event);
        reader_.Reset();
        stage_ = Stage::Handshake;
        waiting_.clear();
        emit StateChanged();
    });
    connect(&socket_, &QSslSocket::preSharedKeyAuthenticationRequired, this,
            [this](QSslPreSharedKeyAuthenticator* authenticator) { LanTls::Answer(*authenticator, key_); });
    connect(&socket_, &QSslSocket::encrypted, this, &LanClient::Proven);
    connect(&socket_, &QSslSocket::errorOccurred, this, &LanClient::Failed);
    connect(&socket_, &QSslSocket::readyRead, this, &LanClient::ReadSocket);
}

LanClient::~LanClient() {
    socket_.disconnect(this);
    socket_.abort();
}

void LanClient::Toggle(const QString& host, const QString& port) {
    if (IsActive()) {
        Disconnect();
        return;
    }
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return;
    if (!LanTls::Available()) {
        emit LogLine(LanTls::Unavailable(), LineKind::Error);
        return;
    }
    const QString secret = groupSecret_ ? groupSecret_() : QString();
    if (secret.isEmpty()) {
        emit LogLine(QStringLiteral("Enter the group's secret before connecting"), LineKind::Error);
        return;
    }
    if (const QString warning = LanGroupSecret::ShortWarning(secret); !warning.isEmpty())
        emit LogLine(warning, LineKind::Error);
    key_ = LanGroupSecret::PreSharedKey(secret);
    host_ = host.trimmed();
    port_ = static_cast<quint16>(number);
    reader_.Reset();
    stage_ = Stage::Handshake;
    refused_ = false;
    emit LogLine(QStringLiteral("Connecting to %1:%2 ").arg(host_).arg(port_), LineKind::Event);
    socket_.setSslConfiguration(LanTls::Configuration());
    socket_.connectToHostEncrypted(host_, port_);
    emit StateChanged();
}

void LanClient::Disconnect() {
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    emit StateChanged();
}

bool LanClient::IsActive() const {
    return socket_.state() == QAbstractSocket::ConnectedState ||
           socket_.state() == QAbstractSocket::ConnectingState ||
           socket_.state() == QAbstractSocket::HostLookupState;
}

QString LanClient::PeerText() const {
    return QStringLiteral("%1:%2 ").arg(host_).arg(port_);
}

void LanClient::SendLines(const QStringList& lines) {
    if (!IsConnected() || lines.isEmpty())
        return;
    if (stage_ == Stage::Proven)
        WriteFrame(lines);
    else
        waiting_.enqueue(lines);
    emit LogLine(QStringLiteral("<- ") + lines.join(QStringLiteral("\r\n")), LineKind::Sent);
}

void LanClient::SendMessage(const QString& text) {
    SendLines({LanMessageText::Line(LanMessageText::Message, text)});
}

void LanClient::WriteFrame(const QStringList& lines) {
    socket_.write(LanFrame(LanMessageText::FromLines(lines)));
}

void LanClient::Proven() {
    stage_ = Stage::Proven;
    emit LogLine(QStringLiteral("The relay knows the group secret"), LineKind::Event);
    while (!waiting_.isEmpty())
        WriteFrame(waiting_.dequeue());
    emit StateChanged();
}

void LanClient::ReadSocket() {
    // Only what the handshake under the group's key has opened is read.
    if (stage_ != Stage::Proven)
        return;
    if (!reader_.Read(socket_.readAll(), [this](const QByteArray& text) { HandleFrame(text); })) {
        emit LogLine(QStringLiteral("The server sent a frame of impossible length; disconnected"), LineKind::Error);
        socket_.abort();
    }
}

void LanClient::HandleFrame(const QByteArray& text) {
    // Frames read together with one that closed the connection.
    if (refused_ || !IsConnected())
        return;
    const QStringList lines = LanMessageText::ToLines(text);
    emit LogLine(QStringLiteral("<- ") + lines.join(QStringLiteral("\r\n")), LineKind::Received);
    QStringList applied;
    for (const QString& line : lines) {
        if (LanMessageText::KindOf(line) == LanMessageText::Message)
            emit MessageReceived(LanMessageText::ValueOf(line));
        else
            applied << line;
    }
    if (!applied.isEmpty())
        emit LinesReceived(applied);
}

void LanClient::Failed(QAbstractSocket::SocketError code) {
    if (refused_)
        return;
    // A relay that closes during the handshake has refused this station's key.
    if (stage_ == Stage::Handshake && IsConnected() &&
        (code == QAbstractSocket::SslHandshakeFailedError || code == QAbstractSocket::RemoteHostClosedError)) {
        // A relay with another secret, a listener without one, or no TLS at all.
        Refuse(QStringLiteral("No secure connection with the relay: %1, or it is no relay of this group (%2)")
                   .arg(LanGroupSecret::Mismatch, socket_.errorString()));
        return;
    }
    if (!LanTls::IsTlsError(code)) {
        emit LogLine(QStringLiteral("Connection error"), LineKind::Error);
        emit StateChanged();
        return;
    }
    // Bytes that fail their seal: someone between here and the relay wrote them.
    Refuse(QStringLiteral("Connection error: ") + socket_.errorString());
}

void LanClient::Refuse(const QString& why) {
    emit LogLine(why, LineKind::Error);
    refused_ = true;
    waiting_.clear();
    socket_.abort();
    emit StateChanged();
}
