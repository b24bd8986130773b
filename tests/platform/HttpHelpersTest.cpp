#include "platform/HttpHelpers.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "platform/HttpClient.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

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

// Sends one request through the client and runs the test's loop until the
// callback has the result.
HttpResult Await(const std::function<void(HttpClient::Finished)>& send) {
    std::optional<HttpResult> result;
    send([&](const HttpResult& reply) { result = reply; });
    EXPECT_FALSE(result.has_value()) << "the callback comes from the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kEventWaitMs));
    return result.value_or(HttpResult());
}

} // namespace

TEST(HttpHelpers, GetReturnsTheBodyAndSendsTheAgent) {
    TestEnvironment env;
    LocalHttpServer server;
    HttpClient client;
    const HttpResult result = Await([&](auto done) { client.Get(server.Url("/ok?x=1"), done); });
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
    HttpClient client;
    const HttpResult result =
        Await([&](auto done) { client.Post(server.Url("/upload"), "call=DL1AB&band=20m", done); });
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.BodyText(), "posted:call=DL1AB&band=20m");
    EXPECT_TRUE(server.LastRequest.startsWith("POST /upload HTTP/1."));
}

TEST(HttpHelpers, FailuresAreReportedNotReturnedAsBody) {
    TestEnvironment env;
    LocalHttpServer server;
    HttpClient client;

    const HttpResult missing = Await([&](auto done) { client.Get(server.Url("/missing"), done); });
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(missing.Body, "nope");
    EXPECT_FALSE(missing.Error.isEmpty());

    const HttpResult silent = Await([&](auto done) { client.Post(server.Url("/silent"), "x", done, 300); });
    EXPECT_FALSE(silent.Ok);
    EXPECT_EQ(silent.Status, 0);
    EXPECT_TRUE(silent.Error.contains("300 ms"));

    quint16 closedPort = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        closedPort = closed.serverPort();
    }
    const HttpResult refused =
        Await([&](auto done) { client.Get(QStringLiteral("127.0.0.1:%1/ok").arg(closedPort), done, 2000); });
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Status, 0);
    EXPECT_FALSE(refused.Error.isEmpty());

    const HttpResult invalid = Await([&](auto done) { client.Get("http:///nohost", done); });
    EXPECT_FALSE(invalid.Ok);
    EXPECT_FALSE(invalid.Error.isEmpty());
}

TEST(HttpHelpers, TheThreadKeepsHandlingEventsWhileARequestIsPending) {
    TestEnvironment env;
    LocalHttpServer server;
    HttpClient client;
    std::optional<HttpResult> result;
    bool timerFired = false;
    bool pendingWhenFired = false;
    client.Get(
        server.Url("/silent"), [&](const HttpResult& reply) { result = reply; }, 1000);
    // Due before the request's time-out, so it runs first however late the loop comes round.
    QTimer::singleShot(10, [&] {
        timerFired = true;
        pendingWhenFired = !result.has_value();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return timerFired; }, kEventWaitMs));
    EXPECT_TRUE(pendingWhenFired);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kEventWaitMs));
    EXPECT_TRUE(result->Error.contains("1000 ms"));
}

TEST(HttpHelpers, AClientEndedFirstCallsNobodyBack) {
    TestEnvironment env;
    LocalHttpServer server;
    int calls = 0;
    {
        HttpClient client;
        client.Get(
            server.Url("/silent"), [&](const HttpResult&) { ++calls; }, 100);
        client.Get("http:///nohost", [&](const HttpResult&) { ++calls; });
    }
    QTest::qWait(300);
    EXPECT_EQ(calls, 0);
}

TEST(HttpHelpers, TheWorkerFormHandsTheResultToAFuture) {
    TestEnvironment env;
    LocalHttpServer server;
    const QFuture<HttpResult> ok = HttpGet(server.Url("/ok"));
    const QFuture<HttpResult> posted = HttpPost(server.Url("/upload"), "call=DL1AB");
    // The server answers from this thread's loop; the requests wait on theirs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.isFinished() && posted.isFinished(); }, kEventWaitMs));
    EXPECT_EQ(ok.result().Body, "hello");
    EXPECT_EQ(posted.result().BodyText(), "posted:call=DL1AB");
}

TEST(HttpHelpers, AReplyPastItsCapIsAbortedWithoutItsBody) {
    TestEnvironment env;
    LoopbackHttpServer server;
    const qint64 cap = 256 * 1024;
    const QByteArray big(3 * 1024 * 1024, 'x');
    server.Put("/announced", {.Body = big});
    server.Put("/chunked", {.Body = big, .Chunked = true});
    server.Put("/atTheCap", {.Body = QByteArray(cap, 'y'), .Chunked = true});
    struct Case {
        const char* path;
        bool ok;
    };
    for (const Case& c : {Case{"/announced", false}, Case{"/chunked", false}, Case{"/atTheCap", true}}) {
        SCOPED_TRACE(c.path);
        HttpClient client;
        const QString url = server.Url(QString::fromLatin1(c.path));
        const HttpResult result = Await([&](HttpClient::Finished finished) {
            client.Get(url, std::move(finished), DefaultHttpTimeoutMs, cap);
        });
        EXPECT_EQ(result.Ok, c.ok) << result.Error.toStdString();
        if (c.ok) {
            EXPECT_EQ(result.Body.size(), cap);
        } else {
            EXPECT_EQ(result.Error, HttpClient::TooLargeText(url, cap));
            EXPECT_TRUE(result.Body.isEmpty()) << "what came before the abort is dropped, not handed on";
        }
    }
    // A page fetched for a routine has the cap of a web page unless its caller allows more.
    server.Put("/page", {.Body = QByteArray(DefaultHttpMaxBytes + 1, 'p'), .Chunked = true});
    const QFuture<HttpResult> page = HttpGet(server.Url("/page"));
    const QFuture<HttpResult> allowed =
        HttpGet(server.Url("/page"), DefaultHttpTimeoutMs, 2 * DefaultHttpMaxBytes);
    // The server answers from this thread's loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isFinished() && allowed.isFinished(); }, kEventWaitMs));
    EXPECT_FALSE(page.result().Ok);
    EXPECT_TRUE(page.result().Error.contains("is larger than")) << page.result().Error.toStdString();
    EXPECT_TRUE(allowed.result().Ok) << allowed.result().Error.toStdString();
}
