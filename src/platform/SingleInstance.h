#pragma once

#include <QByteArray>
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
    static constexpr int DefaultReplyTimeoutMs = 3000;
    // A later start sends its few bytes at once; a connection that has not
    // sent them by then is closed.
    static constexpr int DefaultConnectionTimeoutMs = 2000;

    // `key` names the lock file and the socket; the program uses "VORNIK_Zur3".
    explicit SingleInstance(const QString& key = QStringLiteral("VORNIK_Zur3"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance already runs: it has been asked (within
    // `replyTimeoutMs`, so a hung first instance cannot hang this one) to bring
    // its window forward, and the caller should end. False for the first
    // instance, which from now on listens for later starts.
    bool CheckSingleInstance(int replyTimeoutMs = DefaultReplyTimeoutMs);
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
    void Listen();
    void AcceptConnection();
    void ReadRequest(QLocalSocket* socket);
    static bool HandOver(const QString& serverName, int replyTimeoutMs);

    QString key_;
    QString handOverFailure_;
    int connectionTimeoutMs_ = DefaultConnectionTimeoutMs;
    uint allowedUid_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
