#include "cluster/skimmer/SkimmerLink.h"

#include "cluster/ClusterLogging.h"
#include "cluster/telnet/TelnetProtocol.h"

#include <QHostAddress>

#include <utility>

SkimmerLink::SkimmerLink(QObject* parent)
    : QObject(parent), slicer_([this](QByteArrayView bytes) { Take(bytes); }) {
    SkimerTelnetSocket.setObjectName(QStringLiteral("SkimerTelnetSocket"));
    connect(&SkimerTelnetSocket, &QTcpSocket::connected, this, [this] {
        FSkimmerConnected = true;
        emit Connected();
    });
    connect(&SkimerTelnetSocket, &QTcpSocket::disconnected, this, [this] {
        FSkimmerConnected = false;
        emit Disconnected();
        if (!std::exchange(closing_, false))
            emit Dropped();
    });
    slicer_.ReadFrom(SkimerTelnetSocket);
    connect(&SkimerTelnetSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        qCInfo(lcCluster) << "CW Skimmer:" << SkimerTelnetSocket.errorString();
        // CW Skimmer ending the link is a drop, not a failure, as on a cluster node.
        if (error != QAbstractSocket::RemoteHostClosedError)
            emit SocketError(int(error));
        // A link that never came up is tried again like one that dropped.
        if (!FSkimmerConnected && SkimerTelnetSocket.state() != QAbstractSocket::ConnectedState && !closing_)
            emit Dropped();
    });
}

SkimmerLink::~SkimmerLink() {
    SkimerTelnetSocket.disconnect(this);
    SkimerTelnetSocket.abort();
}

void SkimmerLink::ConnectCwSkimmer(const TelnetLineRouter::Login& login) {
    if (FSkimmerConnected || SkimerTelnetSocket.state() != QAbstractSocket::UnconnectedState)
        return;
    closing_ = false;
    slicer_.Clear();
    session_.Start(login);
    SkimerTelnetSocket.connectToHost(QHostAddress(QHostAddress::LocalHost), Port);
}

void SkimmerLink::Close() {
    closing_ = SkimerTelnetSocket.state() != QAbstractSocket::UnconnectedState;
    SkimerTelnetSocket.disconnectFromHost();
}

void SkimmerLink::SendSkimmerCommand(const QString& text) {
    if (!FSkimmerConnected)
        return;
    // A node's command line, ended by a line feed alone.
    SkimerTelnetSocket.write(TelnetProtocol::CommandLine(text).chopped(2) + '\n');
}

void SkimmerLink::Take(QByteArrayView bytes) {
    // A read of blanks alone may still end a line that waits.
    if (!bytes.trimmed().isEmpty())
        emit TextReceived(TelnetLineAssembler::DecodeLine(bytes));
    const SkimmerSession::Output out = session_.Feed(bytes);
    for (const QString& answer : out.Answers)
        SendSkimmerCommand(answer);
    if (!out.Lines.Node.isEmpty()) {
        emit LinesRouted(out.Lines);
        if (!out.Lines.SpotLines.isEmpty())
            emit SpotLinesReceived(out.Lines.SpotLines);
    }
    for (const QString& call : out.ClickedCalls)
        emit CallClicked(call);
    for (const QString& call : out.SpottedCalls)
        emit CallSpotted(call);
}
