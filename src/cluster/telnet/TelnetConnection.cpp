#include "cluster/telnet/TelnetConnection.h"

#include "cluster/ClusterLogging.h"

TelnetConnection::TelnetConnection(QObject* parent)
    : QObject(parent), slicer_([this](QByteArrayView bytes) { Deliver(session_.Feed(bytes)); }) {
    socket_.setObjectName(QStringLiteral("IdTelnet1"));
    slicer_.ReadFrom(socket_);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        failedBeforeConnect_ = false;
        emit StatusText(QStringLiteral("Connected to %1").arg(socket_.peerName()));
        emit Connected();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        slicer_.WhenDrained([this] {
            Deliver(session_.Flush());
            emit StatusText(QStringLiteral("Disconnected"));
            emit Disconnected();
        });
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        qCInfo(lcCluster) << "cluster node:" << socket_.errorString();
        emit StatusText(socket_.errorString());
        // A connection that never came up reports its failure; a drop later ends it quietly.
        if (failedBeforeConnect_) {
            failedBeforeConnect_ = false;
            emit ConnectFailed(socket_.errorString());
            emit Disconnected();
        }
    });
}

TelnetConnection::~TelnetConnection() {
    socket_.disconnect(this);
    socket_.abort();
}

void TelnetConnection::ConnectToNode(const QString& host, quint16 port, const TelnetLineRouter::Login& login) {
    socket_.abort();
    slicer_.Clear();
    session_.Start(login);
    failedBeforeConnect_ = true;
    emit StatusText(QStringLiteral("Connecting to %1:%2").arg(host).arg(port));
    emit Connecting();
    socket_.connectToHost(host, port);
}

void TelnetConnection::Disconnect() {
    socket_.disconnectFromHost();
}

bool TelnetConnection::IsOpen() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TelnetConnection::SendTelnetCommand(const QString& text) {
    if (!IsOpen())
        return;
    socket_.write(TelnetProtocol::CommandLine(text));
    // A question the operator answered ends its line.
    Deliver(session_.ClosePrompt());
}

void TelnetConnection::FlushPending() {
    slicer_.WhenDrained([this] { Deliver(session_.Flush()); });
}

void TelnetConnection::Deliver(const TelnetSession::Output& out) {
    if (!out.ToNode.isEmpty() && IsOpen())
        socket_.write(out.ToNode);
    if (!out.Lines.Node.isEmpty()) {
        emit LinesRouted(out.Lines);
        if (!out.Lines.SpotLines.isEmpty())
            emit SpotLinesReceived(out.Lines.SpotLines);
    }
    emit PromptPending(out.Prompt);
}
