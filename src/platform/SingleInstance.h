#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;
class QLockFile;

// One running program per user and settings folder. The first start holds a
// lock file and listens on a local socket; a later start sees the lock, tells
// the first one to come forward and is expected to end at once.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a holder of the lock that is stopped (SIGSTOP) gets to answer.
    static constexpr int DefaultReplyTimeoutMs = 3000;
    // How long a holder that runs but does not answer yet is waited for: its
    // event loop serves the socket only once its own start-up is through.
    static constexpr int DefaultStartupWaitMs = 30000;
    // A later start sends its few bytes at once; a connection that has not
    // sent them by then is closed.
    static constexpr int DefaultConnectionTimeoutMs = 2000;

    // `key` names the lock file and the socket; the program uses "VORNIK_Zur3".
    explicit SingleInstance(const QString& key = QStringLiteral("VORNIK_Zur3"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance already runs: it has been asked to bring its
    // window forward, and the caller should end. A holder that is still
    // starting (it runs but does not listen or answer yet) is waited for up
    // to `startupWaitMs`; one that is stopped gets `replyTimeoutMs`, so a hung
    // first instance cannot hang this one. A holder that ends meanwhile leaves
    // the lock to this start. False for the first instance, which from now on
    // listens for later starts.
    bool CheckSingleInstance(int replyTimeoutMs = DefaultReplyTimeoutMs,
                             int startupWaitMs = DefaultStartupWaitMs);
    // After CheckSingleInstance returned true: empty when the running program
    // came forward, else why this start ends (the holder of the lock did not
    // answer: stopped or hung), for the operator.
    QString HandOverFailure() const { return handOverFailure_; }

    void SetConnectionTimeout(int milliseconds) { connectionTimeoutMs_ = milliseconds; }
    // The user whose later starts are heard: this process's own unless a test says otherwise.
    void SetAllowedUid(uint uid) { allowedUid_ = uid; }

    QString LockFilePath() const;
    // The socket's path: in $XDG_RUNTIME_DIR, which the system empties at
    // logout, else in a folder of this user's own under the temporary folder.
    // Per settings folder, so separate profiles never meet.
    QString ServerName() const;

signals:
    // A later start asked the running program to come to the front.
    void RestoreRequested();

private:
    enum class HandOverResult { Answered, HolderGone, NoAnswer };

    void Listen();
    void AcceptConnection();
    void ReadRequest(QLocalSocket* socket);
    qint64 LockHolder() const;
    HandOverResult HandOverToHolder(int replyTimeoutMs, const QDeadlineTimer& startupDeadline) const;
    static bool HandOver(const QString& serverName, int replyTimeoutMs);

    QString key_;
    QString handOverFailure_;
    int connectionTimeoutMs_ = DefaultConnectionTimeoutMs;
    uint allowedUid_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
