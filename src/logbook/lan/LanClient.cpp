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
        emit LogLine(QStringLiteral("Server disconected"), LineKind::Event);
        reader_.Reset();
        answered_ = false;
        waiting_.clear();
        emit StateChanged();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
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
    answered_ = false;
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
    if (answered_)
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
    const QStringList lines = LanMessageText::ToLines(text);
    if (!answered_) {
        // The relay speaks first: its challenge, answered before anything else.
        const QString line = lines.value(0);
        if (LanMessageText::KindOf(line) != LanMessageText::Challenge)
            return;
        const QByteArray challenge = LanMessageText::ValueOf(line).toLatin1();
        const QString secret = groupSecret_ ? groupSecret_() : QString();
        WriteFrame({LanMessageText::Line(LanMessageText::Answer,
                                         QString::fromLatin1(LanGroupSecret::Answer(secret, challenge)))});
        answered_ = true;
        while (!waiting_.isEmpty())
            WriteFrame(waiting_.dequeue());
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
