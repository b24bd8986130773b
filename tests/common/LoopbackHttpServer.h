#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// An HTTP/1.1 server on 127.0.0.1 at a free port, serving what the test
// puts under each path: a body with its length, in chunks or until the close
// without a length, a status other than 200, a reply cut in the middle, a
// delay before the headers, or silence. Unknown paths answer 404.
class LoopbackHttpServer : public QObject {
public:
    struct Route {
        QByteArray Body{};
        int Status = 200;
        QByteArray LastModified{};
        bool Chunked = false; // no Content-Length, chunked transfer
        bool CutHalf = false; // sends half and closes: after the whole length, or after no length
        bool NoLength = false; // no Content-Length: the body ends when the connection closes
        bool Silent = false;  // headers never come
        int DelayMs = 0;      // before the headers
    };

    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        });
    }

    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    void Put(const QString& path, Route route) { routes_[path.toUtf8()] = std::move(route); }
    int Requests(const QString& path) const { return requests_.value(path.toUtf8()); }
    // The whole target (path and query) of the last request of a path, as sent.
    QByteArray LastTarget(const QString& path) const { return targets_.value(path.toUtf8()); }

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray requestLine = buffer.left(buffer.indexOf('\r'));
        buffer.clear();
        QByteArray path = requestLine.split(' ').value(1);
        const QByteArray target = path;
        path = path.left(path.indexOf('?') >= 0 ? path.indexOf('?') : path.size());
        ++requests_[path];
        targets_[path] = target;
        Route route;
        if (routes_.contains(path))
            route = routes_.value(path);
        else
            route = Route{.Body = "not here", .Status = 404};
        if (route.Silent)
            return;
        QTimer::singleShot(route.DelayMs, socket, [socket, route] { Answer(socket, route); });
    }

    static void Answer(QTcpSocket* socket, const Route& route) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.Status) + " X\r\nConnection: close\r\n";
        if (!route.LastModified.isEmpty())
            head += "Last-Modified: " + route.LastModified + "\r\n";
        if (route.Chunked) {
            socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
            for (qsizetype at = 0; at < route.Body.size(); at += 1000) {
                const QByteArray part = route.Body.mid(at, 1000);
                socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
            }
            socket->write("0\r\n\r\n");
        } else {
            if (!route.NoLength)
                head += "Content-Length: " + QByteArray::number(route.Body.size()) + "\r\n";
            socket->write(head + "\r\n");
            socket->write(route.CutHalf ? route.Body.left(route.Body.size() / 2) : route.Body);
        }
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Route> routes_;
    QHash<QByteArray, int> requests_;
    QHash<QByteArray, QByteArray> targets_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
