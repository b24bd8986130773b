#pragma once

#include "EventWait.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtCore/qtestsupport_core.h>

#include <csignal>

// Hamlib's rigctld serving the dummy rig on 127.0.0.1 at a free port, started
// and killed by the test; it can be started again on the same port.
class RigctldServer {
public:
    // options: further rigctld options, such as {"-P", "RIG"} for a rig that keys itself.
    explicit RigctldServer(const QStringList& options = {}) : options_(options) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
    }
    ~RigctldServer() { Kill(); }

    int Port() const { return port_; }
    // "127.0.0.1:port", the port setting of the "NET rigctl" model.
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // True once the server takes connections.
    bool Start() {
        process_.setProgram(QStringLiteral("rigctld"));
        process_.setArguments(QStringList{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                                          QStringLiteral("127.0.0.1"), QStringLiteral("-t"),
                                          QString::number(port_)} +
                              options_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(kEventWaitMs))
            return false;
        const QDeadlineTimer deadline(kEventWaitMs);
        while (!deadline.hasExpired()) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // What rigctld's own client reads as the rig's PTT: "1" transmitting, "0" not.
    QByteArray Ptt() const {
        QProcess rigctl;
        rigctl.start(QStringLiteral("rigctl"), {QStringLiteral("-m"), QStringLiteral("2"),
                                                QStringLiteral("-r"), Address(), QStringLiteral("t")});
        rigctl.waitForFinished(10000);
        return rigctl.readAllStandardOutput().trimmed();
    }
    // Waits until that client reads this PTT state.
    bool WaitPtt(const QByteArray& state, int ms = 10000) const {
        return QTest::qWaitFor([&] { return Ptt() == state; }, ms);
    }

    // The server stops answering as a hung rig or host does: connections stay
    // open and take bytes, but nothing comes back until Thaw.
    void Freeze() { Signal(SIGSTOP); }
    void Thaw() { Signal(SIGCONT); }

    void Kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(kEventWaitMs);
    }

private:
    void Signal(int signal) {
        if (process_.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(process_.processId()), signal);
    }

    QStringList options_;
    int port_ = 0;
    QProcess process_;
};
