#include "platform/SingleInstance.h"

#include "platform/DataFolder.h"
#include "platform/LocalPeer.h"
#include "platform/PlatformLogging.h"
#include "platform/PrivateSocketFolder.h"
#include "platform/ProcessHelpers.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

const QByteArray RestoreMessage = QByteArrayLiteral("VORNIK_LOG\n");
const QByteArray RestoreReply = QByteArrayLiteral("OK\n");

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), key_(key), allowedUid_(::getuid()) {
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
    const QString folder = PrivateSocketFolder();
    if (folder.isEmpty())
        return {};
    return QStringLiteral("%1/%2-%3").arg(folder, key_, QString::fromLatin1(folderHash));
}

bool SingleInstance::CheckSingleInstance(int replyTimeoutMs, int startupWaitMs) {
    QDir().mkpath(DataFolder::ConfigPath());
    lock_ = std::make_unique<QLockFile>(LockFilePath());
    // Only a dead holder makes the lock stale, never its age: a program may run for weeks.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer startupDeadline(startupWaitMs);
    while (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) {
            // The lock cannot be made at all (read-only folder): a running instance
            // still answers on its socket; without one, run rather than refuse to start.
            lock_.reset();
            if (HandOver(ServerName(), replyTimeoutMs))
                return true;
            Listen();
            return false;
        }
        // Two programs on one log would write over each other: while another holds
        // the lock, this start ends, once that one came forward or failed to answer.
        const HandOverResult result = HandOverToHolder(replyTimeoutMs, startupDeadline);
        if (result == HandOverResult::Answered) {
            lock_.reset();
            return true;
        }
        // A holder that is gone but still keeps the lock (a zombie) is not waited for without end.
        if (result == HandOverResult::NoAnswer || startupDeadline.hasExpired()) {
            const qint64 holder = LockHolder();
            lock_.reset();
            handOverFailure_ =
                QStringLiteral(
                    "Another instance of the program (process %1) holds the log but does not answer. "
                    "This start ends; close that instance, or end process %1, and start again.")
                    .arg(holder);
            return true;
        }
        // The holder ended before it answered: the lock is free for this start.
    }
    // No instance runs, so a socket left by a killed run is dead and may go.
    QLocalServer::removeServer(ServerName());
    Listen();
    return false;
}

qint64 SingleInstance::LockHolder() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_->getLockInfo(&pid, &host, &application))
        return 0;
    return pid;
}

SingleInstance::HandOverResult SingleInstance::HandOverToHolder(int replyTimeoutMs,
                                                                const QDeadlineTimer& startupDeadline) const {
    // The holder makes its socket just after the lock and serves it once its
    // event loop runs; until then connecting fails or the answer is late.
    constexpr int PollMs = 50;
    const QString serverName = ServerName();
    QDeadlineTimer answerDeadline(replyTimeoutMs);
    QLocalSocket socket;
    bool sent = false;
    for (;;) {
        if (!sent) {
            socket.abort();
            if (!serverName.isEmpty())
                socket.connectToServer(serverName);
            if (socket.waitForConnected(PollMs)) {
                socket.write(RestoreMessage);
                sent = socket.waitForBytesWritten(PollMs * 20);
            } else {
                QThread::msleep(PollMs);
            }
        } else if (socket.bytesAvailable() < RestoreReply.size() && !socket.waitForReadyRead(PollMs) &&
                   socket.state() != QLocalSocket::ConnectedState) {
            // Closed unanswered: the holder went, or another one took its place.
            sent = false;
        }
        if (sent && socket.bytesAvailable() >= RestoreReply.size())
            return HandOverResult::Answered;
        // A holder that closed removed its lock file.
        if (!QFileInfo::exists(LockFilePath()))
            return HandOverResult::HolderGone;
        // A lock file still being written names no process yet: its holder is starting.
        const qint64 holder = LockHolder();
        const ProcessRunState state = holder == 0 ? ProcessRunState::Running : StateOfProcess(holder);
        if (state == ProcessRunState::Gone)
            return HandOverResult::HolderGone;
        if (state == ProcessRunState::Running && !startupDeadline.hasExpired())
            answerDeadline.setRemainingTime(replyTimeoutMs);
        if (answerDeadline.hasExpired())
            return HandOverResult::NoAnswer;
    }
}

void SingleInstance::Listen() {
    const QString name = ServerName();
    if (name.isEmpty())
        return;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name))
        qCWarning(lcPlatform).noquote() << "Single-instance socket" << name << ":" << server_.errorString();
}

void SingleInstance::AcceptConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!AdmitLocalPeer(*socket, allowedUid_, QStringLiteral("single-instance socket")))
            continue;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(connectionTimeoutMs_, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() < RestoreMessage.size())
        return;
    const QByteArray request = socket->read(RestoreMessage.size());
    const bool restore = request == RestoreMessage;
    // Answered before the window is told: whatever coming forward runs, the socket is done with.
    if (restore) {
        socket->write(RestoreReply);
        socket->flush();
    }
    socket->disconnectFromServer();
    if (restore)
        emit RestoreRequested();
}

bool SingleInstance::HandOver(const QString& serverName, int replyTimeoutMs) {
    // Any failure here is silent: the other instance may still be starting up.
    if (serverName.isEmpty())
        return false;
    const QDeadlineTimer deadline(replyTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(RestoreMessage);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < RestoreReply.size() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return socket.bytesAvailable() >= RestoreReply.size();
}
