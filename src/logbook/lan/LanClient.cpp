#include "logbook/lan/LanClient.h"

#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanMessageText.h"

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
        stage_ = Stage::AwaitingChallenge;
        waiting_.clear();
        emit StateChanged();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        if (refused_)
            return;
        emit LogLine(QStringLiteral("Connection error"), LineKind::Error);
        emit StateChanged();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &LanClient::ReadSocket);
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
    host_ = host.trimmed();
    port_ = static_cast<quint16>(number);
    reader_.Reset();
    stage_ = Stage::AwaitingChallenge;
    refused_ = false;
    emit LogLine(QStringLiteral("Connecting to %1:%2 ").arg(host_).arg(port_), LineKind::Event);
    socket_.connectToHost(host_, port_);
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

void LanClient::ReadSocket() {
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
    if (stage_ != Stage::Proven) {
        Handshake(lines.value(0));
        return;
    }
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

void LanClient::Handshake(const QString& line) {
    using LanGroupSecret::Role;
    const QString kind = LanMessageText::KindOf(line);
    const QString secret = groupSecret_ ? groupSecret_() : QString();
    if (stage_ == Stage::AwaitingChallenge && kind == LanMessageText::Challenge) {
        relayNonce_ = LanMessageText::ValueOf(line).toLatin1();
        stationNonce_ = LanGroupSecret::NewChallenge();
        const QByteArray proof = LanGroupSecret::Proof(Role::Station, secret, relayNonce_, stationNonce_);
        WriteFrame({LanMessageText::Line(LanMessageText::Answer,
                                         {QString::fromLatin1(proof), QString::fromLatin1(stationNonce_)})});
        stage_ = Stage::AwaitingProof;
        return;
    }
    if (stage_ == Stage::AwaitingProof && kind == LanMessageText::Proof &&
        LanGroupSecret::Verify(Role::Relay, secret, relayNonce_, stationNonce_,
                               LanMessageText::ValueOf(line).toLatin1())) {
        stage_ = Stage::Proven;
        emit LogLine(QStringLiteral("The relay knows the group secret"), LineKind::Event);
        while (!waiting_.isEmpty())
            WriteFrame(waiting_.dequeue());
        emit StateChanged();
        return;
    }
    // A refusal, a wrong proof, or anything else before the relay's proof:
    // whoever speaks there does not share this station's secret.
    Refuse(kind == LanMessageText::Refused ? QStringLiteral("The relay refused this station: ")
                                           : QStringLiteral("The relay did not prove itself: "));
}

void LanClient::Refuse(const QString& why) {
    emit LogLine(why + LanGroupSecret::Mismatch, LineKind::Error);
    refused_ = true;
    waiting_.clear();
    socket_.abort();
    emit StateChanged();
}
