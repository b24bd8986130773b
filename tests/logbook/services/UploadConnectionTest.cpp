// One upload on the wire against services and proxies of the test's own on
// 127.0.0.1: HTTPS with a certificate made for the test, refused when the
// certificate is not trusted; an HTTP request handed to a proxy unchanged in
// absolute form; HTTPS through a proxy's CONNECT tunnel; a proxy port
// without a proxy host leaves the service's own port alone.
#include "FakeUploadService.h"
#include "logbook/services/upload/UploadConnection.h"
#include "logbook/services/upload/UploadReply.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A key and a self-signed certificate for 127.0.0.1 and upload.test, made by openssl.
struct TestCertificate {
    QSslCertificate Certificate;
    QSslKey Key;

    static TestCertificate Make() {
        QTemporaryDir folder;
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=upload.test", "-addext", "subjectAltName=IP:127.0.0.1,DNS:upload.test",
                                  "-keyout", folder.filePath("key.pem"), "-out", folder.filePath("cert.pem")});
        openssl.waitForFinished(60000);
        TestCertificate made;
        QFile cert(folder.filePath("cert.pem"));
        QFile key(folder.filePath("key.pem"));
        if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            made.Certificate = QSslCertificate(cert.readAll());
            made.Key = QSslKey(key.readAll(), QSsl::Rsa);
        }
        return made;
    }

    QSslConfiguration Server() const {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(Certificate);
        tls.setPrivateKey(Key);
        return tls;
    }
};

// Trusts the certificate for the client sockets of this test only.
class TrustScope {
public:
    explicit TrustScope(const QSslCertificate& certificate) : saved_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration trusting = saved_;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustScope() { QSslConfiguration::setDefaultConfiguration(saved_); }

private:
    QSslConfiguration saved_;
};

// A proxy that opens a CONNECT tunnel and ends it in TLS itself, answering
// the request inside like the service would; what came through the tunnel is kept.
class TunnelProxy : public QObject {
public:
    explicit TunnelProxy(QSslConfiguration tls) : tls_(std::move(tls)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
            QObject::connect(socket, &QIODevice::readyRead, this, [this, socket] { Read(socket); });
        });
    }
    quint16 Port() const { return server_.serverPort(); }

    QByteArray ConnectLine;
    QByteArray Tunnelled;
    QByteArray Reply;

private:
    // QSslSocket for every connection, so the tunnel can start TLS on it.
    class Server : public QTcpServer {
    protected:
        void incomingConnection(qintptr descriptor) override {
            auto* socket = new QSslSocket(this);
            socket->setSocketDescriptor(descriptor);
            addPendingConnection(socket);
        }
    };

    void Read(QSslSocket* socket) {
        if (!socket->isEncrypted() && ConnectLine.isEmpty()) {
            buffer_ += socket->readAll();
            if (!buffer_.contains("\r\n\r\n"))
                return;
            ConnectLine = buffer_.left(buffer_.indexOf("\r\n"));
            socket->write("HTTP/1.0 200 Connection established\r\n\r\n");
            socket->setSslConfiguration(tls_);
            socket->startServerEncryption();
            return;
        }
        Tunnelled += socket->readAll();
        const qsizetype end = Tunnelled.indexOf("\r\n\r\n");
        const qsizetype at = Tunnelled.indexOf("Content-Length: ");
        if (end < 0 || at < 0)
            return;
        const int length = Tunnelled.mid(at + 16, Tunnelled.indexOf('\r', at) - at - 16).toInt();
        if (Tunnelled.size() < end + 4 + length + 2)
            return;
        socket->write(Reply);
        socket->disconnectFromHost();
    }

    QSslConfiguration tls_;
    Server server_;
    QByteArray buffer_;
};

struct Sent {
    UploadConnection::Outcome Outcome = UploadConnection::Outcome::NetworkError;
    QByteArray Answer;
};

Sent SendOnce(const UploadEndpoint& endpoint, const UploadProxy& proxy, const QByteArray& request) {
    UploadConnection connection;
    QSignalSpy finished(&connection, &UploadConnection::Finished);
    connection.Send(endpoint, proxy, request);
    if (!finished.wait(60000))
        return {};
    return {finished.at(0).at(0).value<UploadConnection::Outcome>(), finished.at(0).at(1).toByteArray()};
}

const QByteArray kEqslPath = "/qslcard/ImportADIF.cfm";

QByteArray Request(const UploadEndpoint& endpoint) {
    return BuildUploadRequest(UploadKind::Eqsl, endpoint, {"UA3AAA", "pw"}, "<EOH>\r\n<CALL:6>DL1ABC<EOR>");
}

class UploadConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificate_ = new TestCertificate(TestCertificate::Make()); }
    static void TearDownTestSuite() { delete certificate_; }
    static TestCertificate* certificate_;
};

TestCertificate* UploadConnectionTest::certificate_ = nullptr;

} // namespace

TEST_F(UploadConnectionTest, HttpsReachesTheServiceOnItsOwnPortOnlyWithATrustedCertificate) {
    ASSERT_FALSE(certificate_->Certificate.isNull()) << "openssl made no certificate";
    const QSslConfiguration tls = certificate_->Server();
    FakeUploadService service(&tls);
    service.Put(kEqslPath, FakeUploadService::Fixture("eqsl-accepted.http"));
    ASSERT_TRUE(service.Listen());
    const UploadEndpoint endpoint{true, "127.0.0.1", service.Port(), {}};
    // A proxy port with no proxy host is no proxy at all.
    const UploadProxy portOnly{"", 8080};

    const Sent untrusted = SendOnce(endpoint, portOnly, Request(endpoint));
    EXPECT_EQ(untrusted.Outcome, UploadConnection::Outcome::NetworkError);
    EXPECT_TRUE(service.Requests.isEmpty()) << "nothing is written to an unchecked peer";

    const TrustScope trust(certificate_->Certificate);
    const Sent sent = SendOnce(endpoint, portOnly, Request(endpoint));
    ASSERT_EQ(sent.Outcome, UploadConnection::Outcome::Answered) << sent.Answer.toStdString();
    EXPECT_TRUE(UploadReply::Parse(sent.Answer).Accepted(UploadService::Eqsl));
    ASSERT_EQ(service.Requests.size(), 1);
    EXPECT_EQ(service.Requests[0], Request(endpoint));
    EXPECT_TRUE(service.Requests[0].startsWith("POST https://127.0.0.1:" + QByteArray::number(service.Port()) +
                                               kEqslPath + " HTTP/1.0\r\n"));
}

TEST_F(UploadConnectionTest, AnHttpRequestGoesToTheProxyUnchangedInAbsoluteForm) {
    FakeUploadService proxy;
    proxy.Put(kEqslPath, FakeUploadService::Fixture("eqsl-accepted.http"));
    ASSERT_TRUE(proxy.Listen());
    const UploadEndpoint endpoint{false, "upload.test", 80, {}};
    const Sent sent = SendOnce(endpoint, {"127.0.0.1", proxy.Port()}, Request(endpoint));
    ASSERT_EQ(sent.Outcome, UploadConnection::Outcome::Answered) << sent.Answer.toStdString();
    ASSERT_EQ(proxy.Requests.size(), 1);
    EXPECT_EQ(proxy.Requests[0], Request(endpoint));
    EXPECT_TRUE(proxy.Requests[0].startsWith("POST http://upload.test" + kEqslPath + " HTTP/1.0\r\n"));
    EXPECT_TRUE(proxy.Requests[0].contains("\r\nHost: upload.test\r\n"));
}

TEST_F(UploadConnectionTest, HttpsGoesThroughTheProxysConnectTunnel) {
    ASSERT_FALSE(certificate_->Certificate.isNull());
    const TrustScope trust(certificate_->Certificate);
    TunnelProxy proxy(certificate_->Server());
    proxy.Reply = FakeUploadService::Fixture("eqsl-accepted.http");
    const UploadEndpoint endpoint{true, "upload.test", 443, {}};
    const Sent sent = SendOnce(endpoint, {"127.0.0.1", proxy.Port()}, Request(endpoint));
    ASSERT_EQ(sent.Outcome, UploadConnection::Outcome::Answered) << sent.Answer.toStdString();
    EXPECT_EQ(proxy.ConnectLine, "CONNECT upload.test:443 HTTP/1.0");
    EXPECT_EQ(proxy.Tunnelled, Request(endpoint));
}
