#include "platform/HttpHelpers.h"
#include "TestEnvironment.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A tiny HTTP server on 127.0.0.1: "/ok" answers 200, "/missing" 404,
// "/silent" never answers, and a POST is echoed. Keeps the last request.
class LocalHttpServer : public QObject {
public:
    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        });
    }
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QByteArray LastRequest;

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        LastRequest = buffer;
        const QByteArray body = buffer.mid(headerEnd + 4, length);
        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        const QByteArray path = requestLine.value(1);
        if (path == "/silent")
            return;
        QByteArray status = "200 OK";
        QByteArray answer = requestLine.value(0) == "POST" ? "posted:" + body : QByteArray("hello");
        if (path == "/missing") {
            status = "404 Not Found";
            answer = "nope";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(answer.size()) +
                      "\r\nConnection: close\r\n\r\n" + answer);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

} // namespace

TEST(HttpHelpers, GetReturnsTheBodyAndSendsTheAgent) {
    TestEnvironment env;
    LocalHttpServer server;
    const HttpResult result = HttpGet(server.Url("/ok?x=1"));
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.Status, 200);
    EXPECT_EQ(result.Body, "hello");
    EXPECT_TRUE(result.Error.isEmpty());
    EXPECT_TRUE(server.LastRequest.startsWith("GET /ok?x=1 HTTP/1."));
    EXPECT_TRUE(server.LastRequest.contains("User-Agent: RUZA\r\n"));
    EXPECT_TRUE(server.LastRequest.contains("application/x-www-form-urlencoded"));
}

TEST(HttpHelpers, PostSendsTheData) {
    TestEnvironment env;
    LocalHttpServer server;
    const HttpResult result = HttpPost(server.Url("/upload"), "call=DL1AB&band=20m");
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.BodyText(), "posted:call=DL1AB&band=20m");
    EXPECT_TRUE(server.LastRequest.startsWith("POST /upload HTTP/1."));
}

TEST(HttpHelpers, FailuresAreReportedNotReturnedAsBody) {
    TestEnvironment env;
    LocalHttpServer server;

    const HttpResult missing = HttpGet(server.Url("/missing"));
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(missing.Body, "nope");
    EXPECT_FALSE(missing.Error.isEmpty());

    const HttpResult silent = HttpPost(server.Url("/silent"), "x", 300);
    EXPECT_FALSE(silent.Ok);
    EXPECT_EQ(silent.Status, 0);
    EXPECT_TRUE(silent.Error.contains("300 ms"));

    quint16 closedPort = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    const HttpResult refused = HttpGet(QStringLiteral("127.0.0.1:%1/ok").arg(closedPort), 2000);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Status, 0);
    EXPECT_FALSE(refused.Error.isEmpty());

    const HttpResult invalid = HttpGet("http:///nohost");
    EXPECT_FALSE(invalid.Ok);
    EXPECT_FALSE(invalid.Error.isEmpty());
}
