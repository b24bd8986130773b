#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's pyftpdlib on 127.0.0.1 at a free port, serving a temporary folder
// to the user "op" with the password "secret" and, for reading only, to
// anonymous users; `bytesPerSecond` throttles what it receives. With a
// certificate file (certificate and key in PEM) it offers TLS (AUTH TLS).
// Port() is 0 when the server could not start (python3-pyftpdlib missing).
class LocalFtpServer {
public:
    explicit LocalFtpServer(int bytesPerSecond = 0, const QString& certificateFile = {}) {
        static const char* const script = R"(
import logging, sys
logging.basicConfig(level=logging.WARNING)
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user("op", "secret", sys.argv[1], perm="elradfmwMT")
authorizer.add_anonymous(sys.argv[1])
handler = FTPHandler
if sys.argv[3]:
    from pyftpdlib.handlers import TLS_FTPHandler
    handler = TLS_FTPHandler
    handler.certfile = sys.argv[3]
handler.authorizer = authorizer
if int(sys.argv[2]):
    ThrottledDTPHandler.read_limit = int(sys.argv[2])
    handler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
)";
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, whose packages hold pyftpdlib.
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                            root_.path(), QString::number(bytesPerSecond),
                                                            certificateFile});
        if (!process_.waitForStarted(30000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
        }
        port_ = process_.readLine().trimmed().toInt();
    }
    ~LocalFtpServer() { Stop(); }

    // Whether Debian's interpreter has the module the server needs.
    static bool ModuleInstalled() {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }

    int Port() const { return port_; }
    QString Path(const QString& name) const { return root_.filePath(name); }
    void Stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};
