#include "platform/SingleInstance.h"

#include "platform/DataFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

const QByteArray RestoreMessage = QByteArrayLiteral("VORNIK_LOG\n");
const QByteArray RestoreReply = QByteArrayLiteral("OK\n");

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockFilePath() const {
    return DataFolder::ConfigPath() + key_ + QStringLiteral(".lock");
}

QString SingleInstance::ServerName() const {
    const QByteArray folderHash =
        QCryptographicHash::hash(DataFolder::ConfigPath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QStringLiteral("%1-%2-%3").arg(key_).arg(::getuid()).arg(QString::fromLatin1(folderHash));
}

bool SingleInstance::CheckSingleInstance(int replyTimeoutMs) {
    QDir().mkpath(DataFolder::ConfigPath());
    lock_ = std::make_unique<QLockFile>(LockFilePath());
    // Only a dead holder makes the lock stale, never its age: a program may run for weeks.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        Listen();
        return false;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        // The lock cannot be made at all (read-only folder): run rather than refuse to start.
        lock_.reset();
        Listen();
        return false;
    }
    lock_.reset();
    HandOver(ServerName(), replyTimeoutMs);
    return true;
}

void SingleInstance::Listen() {
    // We hold the lock, so a socket left by a crashed run is dead and may go.
    QLocalServer::removeServer(ServerName());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(ServerName());
}

void SingleInstance::AcceptConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() < RestoreMessage.size())
        return;
    const QByteArray request = socket->read(RestoreMessage.size());
    if (request == RestoreMessage) {
        emit RestoreRequested();
        socket->write(RestoreReply);
        socket->flush();
    }
    socket->disconnectFromServer();
}

void SingleInstance::HandOver(const QString& serverName, int replyTimeoutMs) {
    // Any failure here is silent: the other instance may still be starting up.
    const QDeadlineTimer deadline(replyTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return;
    socket.write(RestoreMessage);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return;
    while (socket.bytesAvailable() < RestoreReply.size() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
}
