#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// An HTTP server on 127.0.0.1 at a free port that answers each request with a
// reply chosen by the test from the request's path and query: recorded-style
// service answers, error pages, silence (for time-outs) or a reply cut short.
// Keeps every request line it served, in order.
class ReplayHttpServer : public QObject {
public:
    struct Reply {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "text/xml; charset=utf-8";
        bool Silent = false; // never answers
        bool Cut = false;    // announces the whole body, sends half and closes
    };
    // target: the request's path with its query, as sent.
    using Answer = std::function<Reply(const QByteArray& target)>;

    explicit ReplayHttpServer(Answer answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QList<QByteArray> Targets;

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf('\r')).split(' ');
        buffer.clear();
        const QByteArray target = requestLine.value(1);
        Targets << target;
        const Reply reply = answer_(target);
        if (reply.Silent)
            return;
        const QByteArray reason = reply.Status == 200 ? "OK" : "Error";
        QByteArray body = reply.Body;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " " + reason +
                          "\r\nContent-Type: " + reply.ContentType +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        if (reply.Cut)
            body = body.left(body.size() / 2);
        socket->write(head + body);
        socket->flush();
        socket->disconnectFromHost();
    }

    Answer answer_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
