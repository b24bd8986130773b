#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

#include <memory>

// An on-line log of the test's own on 127.0.0.1: plain or, given a
// certificate and key, TLS. It keeps every request's raw bytes and answers
// each path with the reply the test put there (a recorded reply of the
// service), then closes the connection as an HTTP/1.0 server does.
class FakeUploadService : public QObject {
public:
    explicit FakeUploadService(const QSslConfiguration* tls = nullptr) {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            server_ = std::move(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                QObject::connect(socket, &QIODevice::readyRead, this, [this, socket] { Serve(socket); });
        });
    }

    bool Listen(quint16 port = 0) { return server_->listen(QHostAddress::LocalHost, port); }
    void Close() { server_->close(); }
    quint16 Port() const { return server_->serverPort(); }
    QString Address() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(dynamic_cast<QSslServer*>(server_.get()) ? "https" : "http").arg(Port());
    }

    void Put(const QByteArray& path, const QByteArray& reply) { replies_[path] = reply; }
    // The recorded reply in the test data folder "upload".
    static QByteArray Fixture(const QString& name) {
        QFile file(QStringLiteral(VORNIK_TEST_DATA "/upload/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<QByteArray> Requests;

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const qsizetype lengthAt = buffer.indexOf("Content-Length: ");
        const qsizetype length =
            lengthAt < 0 ? 0 : buffer.mid(lengthAt + 16, buffer.indexOf('\r', lengthAt) - lengthAt - 16).toLongLong();
        // The body and the CR LF after it.
        if (buffer.size() < headerEnd + 4 + length + 2)
            return;
        Requests << buffer;
        const QByteArray target = buffer.left(buffer.indexOf('\r')).split(' ').value(1);
        const QByteArray path = target.mid(target.indexOf('/', target.indexOf("//") + 2));
        buffers_.remove(socket);
        socket->write(replies_.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        socket->disconnectFromHost();
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }

    std::unique_ptr<QTcpServer> server_;
    QHash<QByteArray, QByteArray> replies_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
