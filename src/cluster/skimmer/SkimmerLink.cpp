#include "cluster/skimmer/SkimmerLink.h"

#include "cluster/ClusterLogging.h"
#include "cluster/telnet/TelnetProtocol.h"

#include <QHostAddress>

SkimmerLink::SkimmerLink(QObject* parent) : QObject(parent) {
    SkimerTelnetSocket.setObjectName(QStringLiteral("SkimerTelnetSocket"));
    connect(&SkimerTelnetSocket, &QTcpSocket::connected, this, [this] {
        FSkimmerConnected = true;
        emit Connected();
    });
    connect(&SkimerTelnetSocket, &QTcpSocket::disconnected, this, [this] {
        FSkimmerConnected = false;
        emit Disconnected();
    });
    connect(&SkimerTelnetSocket, &QTcpSocket::readyRead, this, &SkimmerLink::ReadyRead);
    connect(&SkimerTelnetSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        qCInfo(lcCluster) << "CW Skimmer:" << SkimerTelnetSocket.errorString();
        emit SocketError(int(error));
    });
}

SkimmerLink::~SkimmerLink() {
    SkimerTelnetSocket.disconnect(this);
    SkimerTelnetSocket.abort();
}

void SkimmerLink::ConnectCwSkimmer(const TelnetLineRouter::Login& login) {
    if (FSkimmerConnected || SkimerTelnetSocket.state() != QAbstractSocket::UnconnectedState)
        return;
    session_.Start(login);
    SkimerTelnetSocket.connectToHost(QHostAddress(QHostAddress::LocalHost), Port);
}

void SkimmerLink::Close() {
    SkimerTelnetSocket.disconnectFromHost();
}

void SkimmerLink::SendSkimmerCommand(const QString& text) {
    if (!FSkimmerConnected)
        return;
    // A node's command line, ended by a line feed alone.
    SkimerTelnetSocket.write(TelnetProtocol::CommandLine(text).chopped(2) + '\n');
}

void SkimmerLink::ReadyRead() {
    const QByteArray bytes = SkimerTelnetSocket.readAll();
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
