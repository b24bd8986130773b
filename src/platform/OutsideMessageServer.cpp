/*
 * Turns lines arriving on a local socket into Qt signals and writes lines back to the connected
 * peers. Accept admits a connection and wires it to Read, which moves the complete lines into one
 * queue shared by the connections. The paced runner then calls HandleNext, which pops a line and
 * has Handle emit the matching signal. Nothing arrives before Listen has succeeded.
 */
#include "platform/OutsideMessageServer.h"

#include "platform/DataFolder.h"
#include "platform/LocalPeer.h"
#include "platform/PlatformLogging.h"
#include "platform/PrivateSocketFolder.h"

#include <QVariant>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QVariant>

#include <unistd.h>

OutsideMessageServer::OutsideMessageServer(QObject* parent) : QObject(parent), allowedUid_(::getuid()) {
    connect(&server_, &QLocalServer::newConnection, this, &OutsideMessageServer::Accept);
}

OutsideMessageServer::~OutsideMessageServer() = default;

QString OutsideMessageServer::DefaultName() {
    const QString folder = PrivateSocketFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray hash =
        QCryptographicHash::hash(DataFolder::ConfigPath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    // Twelve hex digits of the hash keep the socket's name short while separating programs that
    // run with different settings folders.
    return QStringLiteral("%1/VORNIK_Zur3-messages-%2").arg(folder, QString::fromLatin1(hash));
}

bool OutsideMessageServer::Listen(const QString& name) {
    if (name.isEmpty())
        return false;
    // A socket file left by a run that was killed would block the name.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) {
        qCWarning(lcPlatform).noquote() << "Outside-program socket" << name << ":" << server_.errorString();
        return false;
    }
    return true;
}

void OutsideMessageServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!AdmitLocalPeer(*socket, allowedUid_, QStringLiteral("outside-program socket")))
            continue;
        // Four times 4096 gives 16384 bytes: enough for TakeLines to notice a line over the limit,
        // yet a bound on what one peer can make this process hold.
        socket->setReadBufferSize(MaxLineBytes * 4);
        // Broadcast looks for this mark, since a refused socket stays a child of the server until
        // its deferred deletion runs.
        socket->setProperty("admitted", true);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected would otherwise lie unread until more
        // arrive.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void OutsideMessageServer::Read(QLocalSocket* socket) {
    // The socket is not touched once a line is handed on: a receiver's
    // dialog runs an event loop in which a closed connection is deleted.
    for (QByteArray& line : TakeLines(*socket))
        waiting_.push_back(std::move(line));
    handing_.Run();
}

bool OutsideMessageServer::HandleNext() {
    if (waiting_.empty())
        return false;
    // The line leaves the queue before it is handled, because a receiver may run an event loop in
    // which Read appends further lines.
    const QByteArray line = std::move(waiting_.front());
    waiting_.pop_front();
    Handle(line);
    return true;
}

QList<QByteArray> OutsideMessageServer::TakeLines(QLocalSocket& socket) {
    QList<QByteArray> lines;
    // "discard": the rest of an overlong line is still to come and is dropped.
    for (;;) {
        const bool discarding = socket.property("discard").toBool();
        if (!socket.canReadLine()) {
            // Over 4096 bytes without a line end: they are dropped, and the mark on the socket
            // makes the next call treat what follows, up to the line end, as part of the same
            // line.
            if (socket.bytesAvailable() > MaxLineBytes) {
                socket.read(socket.bytesAvailable());
                socket.setProperty("discard", true);
            }
            return lines;
        }
        const QByteArray line = socket.readLine();
        socket.setProperty("discard", false);
        // The line still ends in its newline, hence the + 1: 4096 bytes of text make 4097 here and
        // pass.
        if (!discarding && line.size() <= MaxLineBytes + 1)
            lines << line.chopped(1);
    }
}

void OutsideMessageServer::Handle(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith("ShowPluginText ")) {
        // The command and its blank take 15 bytes. Blanks inside the text survive, as simplified()
        // is applied only to the other messages.
        emit PluginText(QString::fromUtf8(trimmed.mid(15)));
        return;
    }
    const QList<QByteArray> parts = trimmed.simplified().split(' ');
    if (parts.size() != 3)
        return;
    if (parts[0] == "AllAudioRecorder__Message") {
        bool buttonOk = false;
        bool stateOk = false;
        const int button = parts[1].toInt(&buttonOk);
        const int state = parts[2].toInt(&stateOk);
        if (buttonOk && stateOk)
            emit AudioRecorderState(button, state == 1);
        return;
    }
    if (parts[0] != "CwType_Message")
        return;
    bool wOk = false;
    bool lOk = false;
    const quint32 wParam = parts[1].toUInt(&wOk);
    const qint64 lParam = parts[2].toLongLong(&lOk);
    if (wOk && lOk)
        emit CwTypeMessage(wParam, lParam);
}

void OutsideMessageServer::Broadcast(const QByteArray& line) {
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
        if (socket->property("admitted").toBool() && socket->state() == QLocalSocket::ConnectedState) {
            socket->write(line + '\n');
            socket->flush();
        }
    }
}
