#include "logbook/lan/LanClient.h"
#include "logbook/lan/LanFrame.h"
#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanMessageText.h"
#include "logbook/lan/LanRelay.h"
#include "logbook/lan/LanRelayHost.h"
#include "logbook/lan/LanTls.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

namespace {

const QString kSecret = QStringLiteral("our group");
const QString kInjected = QStringLiteral("record,LogName=HOME,CallSign=EV1L,QSOTime=11:11,QSOMode=CW,ShortNote=injected");

QByteArray Frame(const QString& line) {
    return LanFrame(LanMessageText::FromLines({line}));
}

// A TLS end speaking as a station of the group does, under the key of secret.
std::unique_ptr<QSslSocket> GroupSocket(const QString& secret) {
    auto socket = std::make_unique<QSslSocket>();
    socket->setSslConfiguration(LanTls::Configuration());
    QObject::connect(socket.get(), &QSslSocket::preSharedKeyAuthenticationRequired,
                     [key = LanGroupSecret::PreSharedKey(secret)](QSslPreSharedKeyAuthenticator* authenticator) {
                         LanTls::Answer(*authenticator, key);
                     });
    return socket;
}

class LanRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&relay_, &LanRelay::EventLine, [this](const QString& line) { events_ << line; });
        ASSERT_TRUE(relay_.Start(QHostAddress::LocalHost, 0));
        relay_.SetAdmitted({QStringLiteral("127.0.0.1")});
    }

    // A station connected and past the handshake.
    std::unique_ptr<LanClient> Station(quint16 port = 0) {
        auto client = std::make_unique<LanClient>([] { return kSecret; });
        const int connectedBefore = Connected();
        client->Toggle(QStringLiteral("127.0.0.1"), QString::number(port ? port : relay_.Port()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Connected() > connectedBefore; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->IsProven(); }, 10000));
        return client;
    }

    int Connected() const {
        int count = 0;
        for (const QString& line : events_)
            count += line.endsWith(QLatin1String(" - connected"));
        return count;
    }

    QString Events() const { return events_.join('\n'); }

    LanRelay relay_{[] { return kSecret; }};
    QStringList events_;
};

} // namespace

TEST_F(LanRelayTest, AFrameOfOneStationReachesTheOthersWholeAndNotItsSender) {
    auto a = Station();
    auto b = Station();
    auto c = Station();
    QSignalSpy atA(a.get(), &LanClient::LinesReceived);
    QSignalSpy atB(b.get(), &LanClient::LinesReceived);
    QSignalSpy atC(c.get(), &LanClient::LinesReceived);
    const QStringList lines{QStringLiteral("record,LogName=HOME,CallSign=DL1ABC"),
                            QStringLiteral("delete,LogName=HOME,CallSign=OK1XYZ")};
    a->SendLines(lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() == 1 && atC.size() == 1; }, 10000));
    EXPECT_EQ(atB[0][0].toStringList(), lines);
    EXPECT_EQ(atC[0][0].toStringList(), lines);
    // Two stations on one computer hear each other; the sender hears nothing back.
    b->SendLines({QStringLiteral("record,LogName=HOME,CallSign=UA3AAA")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return atA.size() == 1 && atC.size() == 2; }, 10000));
    EXPECT_EQ(atB.size(), 1);
}

TEST_F(LanRelayTest, FreeTextIsShownAndNeverHandedOnAsRecords) {
    auto a = Station();
    auto b = Station();
    QSignalSpy records(b.get(), &LanClient::LinesReceived);
    QSignalSpy messages(b.get(), &LanClient::MessageReceived);
    a->SendMessage(QStringLiteral("QRX 5 min, record,LogName=HOME"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }, 10000));
    EXPECT_EQ(messages[0][0].toString(), "QRX 5 min, record,LogName=HOME");
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(LanRelayTest, AStationWithAnotherSecretIsClosedAndNeitherSendsNorHears) {
    auto good = Station();
    auto other = Station();
    QSignalSpy atGood(good.get(), &LanClient::LinesReceived);
    auto wrong = std::make_unique<LanClient>([] { return QStringLiteral("guess"); });
    QStringList wrongLines;
    QObject::connect(wrong.get(), &LanClient::LogLine, [&](const QString& line) { wrongLines << line; });
    QSignalSpy atWrong(wrong.get(), &LanClient::LinesReceived);
    // It tries to send as soon as its connection opens.
    bool tried = false;
    QObject::connect(wrong.get(), &LanClient::StateChanged, [&] {
        if (wrong->IsConnected() && !tried) {
            tried = true;
            wrong->SendLines({QStringLiteral("record,LogName=HOME,CallSign=EVIL")});
        }
    });
    wrong->Toggle(QStringLiteral("127.0.0.1"), QString::number(relay_.Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wrong->IsActive(); }, 10000));
    EXPECT_EQ(events_.filter(QStringLiteral("TLS handshake failed")).size(), 1) << Events().toStdString();
    // Its operator is told why, not just that the relay went away.
    EXPECT_EQ(wrongLines.filter(QStringLiteral("the group secret does not match")).size(), 1)
        << wrongLines.join('\n').toStdString();
    EXPECT_TRUE(wrongLines.filter(QStringLiteral("disconected")).isEmpty()) << wrongLines.join('\n').toStdString();
    EXPECT_EQ(wrongLines.filter(QStringLiteral("<- record")).size(), 1) << "it did try";
    // Whatever the closed station sent would have come before this.
    other->SendLines({QStringLiteral("record,LogName=HOME,CallSign=DL1ABC")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return atGood.size() == 1; }, 10000));
    EXPECT_EQ(atGood[0][0].toStringList(), QStringList{"record,LogName=HOME,CallSign=DL1ABC"});
    EXPECT_TRUE(atWrong.isEmpty());
}

TEST_F(LanRelayTest, AStationNotAdmittedSendsButReceivesNothing) {
    // The outsider speaks from another loopback address, which is not admitted.
    std::unique_ptr<QSslSocket> outsider = GroupSocket(kSecret);
    ASSERT_TRUE(outsider->bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    LanFrameReader reader;
    QStringList heard;
    QObject::connect(outsider.get(), &QSslSocket::readyRead, [&] {
        reader.Read(outsider->readAll(), [&](const QByteArray& text) { heard << LanMessageText::ToLines(text); });
    });
    outsider->connectToHostEncrypted(QStringLiteral("127.0.0.1"), relay_.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Connected() == 1; }, 10000));
    auto admitted = Station();
    QSignalSpy atAdmitted(admitted.get(), &LanClient::LinesReceived);
    admitted->SendLines({QStringLiteral("record,LogName=HOME,CallSign=DL1ABC")});
    outsider->write(Frame(QStringLiteral("record,LogName=HOME,CallSign=OK1XYZ")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atAdmitted.size() == 1; }, 10000));
    EXPECT_EQ(atAdmitted[0][0].toStringList(), QStringList{"record,LogName=HOME,CallSign=OK1XYZ"});
    // The admitted station's frame was relayed before the outsider's arrived back: nothing for it.
    admitted->SendLines({QStringLiteral("record,LogName=HOME,CallSign=UA3AAA")});
    auto third = Station();
    QSignalSpy atThird(third.get(), &LanClient::LinesReceived);
    admitted->SendLines({QStringLiteral("record,LogName=HOME,CallSign=UA9AAA")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return atThird.size() == 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.isEmpty()) << heard.join('\n').toStdString();
    EXPECT_EQ(relay_.ActiveAddresses().count(QStringLiteral("127.0.0.2")), 1);
}

// Whatever does not complete the handshake under the group's key is closed
// and relays nothing: silence, a frame in the clear (as a station of the
// challenge-and-answer form sent it), bytes that are no TLS at all. A station
// past the handshake that sends an impossible frame length is closed too.
TEST_F(LanRelayTest, AConnectionWithoutTheHandshakeOrWithAnImpossibleFrameIsClosed) {
    auto listener = Station();
    QSignalSpy heard(listener.get(), &LanClient::LinesReceived);
    QByteArray huge(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(0x7FFFFFFF, huge.data());
    struct Case {
        const char* What;
        QByteArray Bytes;
        const char* Event;
    };
    const Case cases[] = {
        {"a frame in the clear", Frame(kInjected), "TLS handshake failed"},
        {"an impossible frame length in the clear", huge + "record", "TLS handshake failed"},
        {"an answer of the challenge form",
         Frame(QStringLiteral("answer,%1,%2").arg(QString(64, QLatin1Char('a')), QString(64, QLatin1Char('b')))),
         "TLS handshake failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const qsizetype before = events_.filter(QString::fromLatin1(c.Event)).size();
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, relay_.Port());
        ASSERT_TRUE(raw.waitForConnected(10000));
        raw.write(c.Bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.state() == QAbstractSocket::UnconnectedState; }, 10000));
        EXPECT_EQ(events_.filter(QString::fromLatin1(c.Event)).size(), before + 1) << Events().toStdString();
    }
    std::unique_ptr<QSslSocket> member = GroupSocket(kSecret);
    QSignalSpy encrypted(member.get(), &QSslSocket::encrypted);
    member->connectToHostEncrypted(QStringLiteral("127.0.0.1"), relay_.Port());
    ASSERT_TRUE(encrypted.wait(10000));
    member->write(huge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return member->state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(events_.filter(QStringLiteral("impossible length")).size(), 1) << Events().toStdString();

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, relay_.Port());
    ASSERT_TRUE(silent.waitForConnected(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; },
                                LanRelay::HandshakeTimeoutMs + 10000));
    EXPECT_EQ(events_.filter(QStringLiteral("no TLS handshake in time")).size(), 1) << Events().toStdString();
    EXPECT_TRUE(heard.isEmpty());
}

TEST(LanRelay, DoesNotStartWithoutASecret) {
    LanRelay relay([] { return QString(); });
    EXPECT_FALSE(relay.Start(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(relay.IsListening());
}

namespace {

// A self-signed certificate and its key (made once with `openssl req -x509
// -newkey ec`): a TLS server that any client trusting no one would accept.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBgzCCASmgAwIBAgIUG5xZP5g10mGIxMabC6u4U+jMDtwwCgYIKoZIzj0EAwIw
FjEUMBIGA1UEAwwLbm90LWEtcmVsYXkwIBcNMjYxMjE2MDczMjEzWhgPMjEyNjEx
MjIwNzMyMTNaMBYxFDASBgNVBAMMC25vdC1hLXJlbGF5MFkwEwYHKoZIzj0CAQYI
KoZIzj0DAQcDQgAE7IMJmBVctyNK8G76+CXFA2zrKg8Q/k1zJJ508FmfUBg1qTxV
LqIPaUgKtZr9AzzeUZyDYtmVFQnjcbUZTiUj5KNTMFEwHQYDVR0OBBYEFF0PsbQ2
gPyvBMUCsmb5Aw3hLnqJMB8GA1UdIwQYMBaAFF0PsbQ2gPyvBMUCsmb5Aw3hLnqJ
MA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIhAIn/z2JGLg/Sn3Cq
efuOwuulHRUy0OrY3Qco10lvz5ZLAiAkCg2sw92ocDtIaU+/5oN3ilJZnUgogISP
NImm+Wplgg==
-----END CERTIFICATE-----
)";
const char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgoVQVlwZmx/tl853F
3m/emP4ynQ8g2xG+ffpZQrLcL9OhRANCAATsgwmYFVy3I0rwbvr4JcUDbOsqDxD+
TXMknnTwWZ9QGDWpPFUuog9pSAq1mv0DPN5RnINi2ZUVCeNxtRlOJSPk
-----END PRIVATE KEY-----
)";

// A listener that is no relay of the group: it sends kInjected (and, in the
// clear, whatever else it is given) to the station that connects.
class FakeRelay {
public:
    enum class Speaks { Clear, OtherSecret, Certificate, GroupSecret };

    explicit FakeRelay(Speaks speaks, QStringList clearLines = {}) {
        if (speaks == Speaks::Certificate) {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
            configuration.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
            auto* server = new QSslServer;
            server->setSslConfiguration(configuration);
            server_.reset(server);
        } else if (speaks == Speaks::Clear) {
            server_ = std::make_unique<QTcpServer>();
        } else {
            server_ = std::make_unique<LanTlsServer>();
        }
        EXPECT_TRUE(server_->listen(QHostAddress::LocalHost, 0));
        const QByteArray key =
            LanGroupSecret::PreSharedKey(speaks == Speaks::GroupSecret ? kSecret : QStringLiteral("guess"));
        // The certificate server hands a socket over once its own handshake is done.
        if (auto* server = qobject_cast<QSslServer*>(server_.get())) {
            QObject::connect(server, &QSslServer::pendingConnectionAvailable, [this] {
                if (QTcpSocket* socket = server_->nextPendingConnection()) {
                    socket_.reset(socket);
                    socket_->write(Frame(kInjected));
                }
            });
            return;
        }
        QObject::connect(server_.get(), &QTcpServer::newConnection, [this, key, clearLines] {
            socket_.reset(server_->nextPendingConnection());
            auto* tls = qobject_cast<QSslSocket*>(socket_.get());
            if (!tls) {
                for (const QString& line : clearLines + QStringList{kInjected})
                    socket_->write(Frame(line));
                return;
            }
            tls->setSslConfiguration(LanTls::Configuration());
            QObject::connect(tls, &QSslSocket::preSharedKeyAuthenticationRequired,
                             [key](QSslPreSharedKeyAuthenticator* authenticator) { LanTls::Answer(*authenticator, key); });
            QObject::connect(tls, &QSslSocket::encrypted, [tls] { tls->write(Frame(kInjected)); });
            tls->startServerEncryption();
        });
    }
    quint16 Port() const { return server_->serverPort(); }

private:
    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<QTcpSocket> socket_;
};

} // namespace

// A station takes nothing from a listener that has not completed the
// handshake under the group's key, and says why it left.
TEST(LanClient, TakesNothingFromARelayThatDoesNotHoldTheSecret) {
    struct Case {
        const char* What;
        FakeRelay::Speaks Speaks;
        QStringList ClearLines;
    };
    const Case cases[] = {
        {"sends a record in the clear", FakeRelay::Speaks::Clear, {}},
        {"speaks the challenge-and-answer form",
         FakeRelay::Speaks::Clear,
         {QStringLiteral("challenge,") + QString::fromLatin1(QByteArray(32, 'c').toHex()),
          QStringLiteral("proof,") + QString(64, QLatin1Char('d'))}},
        {"holds another secret", FakeRelay::Speaks::OtherSecret, {}},
        {"shows a certificate instead of the group's key", FakeRelay::Speaks::Certificate, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FakeRelay fake(c.Speaks, c.ClearLines);
        LanClient station([] { return kSecret; });
        QStringList log;
        QObject::connect(&station, &LanClient::LogLine, [&](const QString& line) { log << line; });
        QSignalSpy received(&station, &LanClient::LinesReceived);
        station.Toggle(QStringLiteral("127.0.0.1"), QString::number(fake.Port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !station.IsActive(); }, 10000)) << log.join('\n').toStdString();
        EXPECT_TRUE(received.isEmpty());
        EXPECT_FALSE(station.IsProven());
        EXPECT_EQ(log.filter(QStringLiteral("the group secret does not match")).size(), 1) << log.join('\n').toStdString();
    }
}

// A relay under the group's key: what it passes on is taken.
TEST(LanClient, TakesWhatARelayWithTheSecretSends) {
    FakeRelay fake(FakeRelay::Speaks::GroupSecret);
    LanClient station([] { return kSecret; });
    QSignalSpy received(&station, &LanClient::LinesReceived);
    station.Toggle(QStringLiteral("127.0.0.1"), QString::number(fake.Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 10000));
    EXPECT_EQ(received[0][0].toStringList(), QStringList{kInjected});
    EXPECT_TRUE(station.IsProven());
}

TEST(LanClient, WithoutASecretItStaysIdleAndAShortOneIsWarnedAbout) {
    LanClient none([] { return QString(); });
    QStringList noneLog;
    QObject::connect(&none, &LanClient::LogLine, [&](const QString& line) { noneLog << line; });
    none.Toggle(QStringLiteral("127.0.0.1"), QStringLiteral("5879"));
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(noneLog, QStringList{"Enter the group's secret before connecting"});

    FakeRelay fake(FakeRelay::Speaks::GroupSecret);
    LanClient weak([] { return kSecret; });
    QStringList weakLog;
    QObject::connect(&weak, &LanClient::LogLine, [&](const QString& line) { weakLog << line; });
    weak.Toggle(QStringLiteral("127.0.0.1"), QString::number(fake.Port()));
    EXPECT_EQ(weakLog.filter(QStringLiteral("The group secret is short (9 characters)")).size(), 1)
        << weakLog.join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return weak.IsProven(); }, 10000)) << "a short secret still works";
}

TEST(LanGroupSecret, AGeneratedSecretIsLongRandomAndEasyToCopy) {
    const QString first = LanGroupSecret::Generate();
    const QString second = LanGroupSecret::Generate();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z2-7]{4}(-[A-Z2-7]{4}){5}$")).match(first).hasMatch())
        << first.toStdString();
    EXPECT_FALSE(LanGroupSecret::IsShort(first));
    EXPECT_TRUE(LanGroupSecret::ShortWarning(first).isEmpty());
    // Each secret gives its own key, the same on every station.
    EXPECT_EQ(LanGroupSecret::PreSharedKey(first), LanGroupSecret::PreSharedKey(first));
    EXPECT_NE(LanGroupSecret::PreSharedKey(first), LanGroupSecret::PreSharedKey(second));
    EXPECT_EQ(LanGroupSecret::PreSharedKey(first).size(), 32);
    EXPECT_TRUE(LanGroupSecret::PreSharedKey(QString()).isEmpty());
}

namespace {

// Someone without the secret between station C and the relay: for each
// connection it opens its own to the relay and passes every byte both ways,
// keeping a copy of what C sent; on Inject it writes its own bytes to both.
class MiddleMan {
public:
    explicit MiddleMan(quint16 relayPort) : relayPort_(relayPort) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            station_.reset(server_.nextPendingConnection());
            relay_ = std::make_unique<QTcpSocket>();
            relay_->connectToHost(QHostAddress::LocalHost, relayPort_);
            QObject::connect(station_.get(), &QTcpSocket::readyRead, [this] {
                const QByteArray bytes = station_->readAll();
                fromStation_ += bytes;
                relay_->write(bytes);
            });
            QObject::connect(relay_.get(), &QTcpSocket::readyRead, [this] { station_->write(relay_->readAll()); });
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    // The last whole TLS record the station sent: five bytes of type,
    // version and length, then that many bytes.
    QByteArray LastRecordFromStation() const {
        QByteArray last;
        for (qsizetype at = 0; at + 5 <= fromStation_.size();) {
            const qsizetype size = 5 + qFromBigEndian<quint16>(fromStation_.constData() + at + 3);
            if (at + size > fromStation_.size())
                break;
            last = fromStation_.mid(at, size);
            at += size;
        }
        return last;
    }
    void Inject(const QByteArray& toStation, const QByteArray& toRelay) {
        station_->write(toStation);
        relay_->write(toRelay);
    }
    bool BothClosed() const {
        return station_->state() == QAbstractSocket::UnconnectedState &&
               relay_->state() == QAbstractSocket::UnconnectedState;
    }

private:
    quint16 relayPort_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> station_;
    std::unique_ptr<QTcpSocket> relay_;
    QByteArray fromStation_;
};

// A TLS application-data record of TLS 1.2 holding bytes.
QByteArray ForgedTlsRecord(const QByteArray& bytes) {
    QByteArray record = QByteArray::fromHex("170303");
    record.append(char(bytes.size() >> 8)).append(char(bytes.size() & 0xFF));
    return record + bytes;
}

} // namespace

// The middle-man passes the handshake through and then writes records of its
// own: in the clear, forged as sealed TLS records, or as a copy of a sealed
// record the station sent before. Neither the station behind it nor the
// station on the relay stores any of them; both of the middle-man's
// connections are closed, and the group goes on without it.
TEST_F(LanRelayTest, AMiddleManWithoutTheSecretInjectsNothing) {
    struct Case {
        const char* What;
        std::function<QByteArray(const MiddleMan&)> Bytes;
    };
    const QString genuine = QStringLiteral("record,LogName=HOME,CallSign=DL1ABC");
    const Case cases[] = {
        {"a record frame in the clear", [](const MiddleMan&) { return Frame(kInjected); }},
        {"a forged sealed record", [](const MiddleMan&) { return ForgedTlsRecord(Frame(kInjected) + QByteArray(16, 'x')); }},
        {"a copy of the station's own sealed record", [](const MiddleMan& m) { return m.LastRecordFromStation(); }},
    };
    auto b = Station();
    QSignalSpy atB(b.get(), &LanClient::LinesReceived);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MiddleMan middle(relay_.Port());
        auto station = Station(middle.Port());
        QStringList log;
        QObject::connect(station.get(), &LanClient::LogLine, [&](const QString& line) { log << line; });
        QSignalSpy atC(station.get(), &LanClient::LinesReceived);
        const qsizetype bBefore = atB.size();
        // The genuine traffic passes the middle-man, and the station's sealed record is seen there.
        station->SendLines({genuine});
        ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() == bBefore + 1; }, 10000));
        const QByteArray bytes = c.Bytes(middle);
        ASSERT_EQ(middle.LastRecordFromStation().left(3), QByteArray::fromHex("170303")) << "sealed on the way";
        ASSERT_FALSE(middle.LastRecordFromStation().contains("DL1ABC"));
        middle.Inject(bytes, bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return middle.BothClosed(); }, 10000)) << Events().toStdString();
        EXPECT_TRUE(atC.isEmpty());
        EXPECT_FALSE(station->IsConnected());
        EXPECT_EQ(log.filter(QStringLiteral("Connection error")).size(), 1) << log.join('\n').toStdString();
        EXPECT_EQ(atB.size(), bBefore + 1) << "nothing but the genuine record reached B";
    }
    EXPECT_EQ(events_.filter(QStringLiteral("failed its TLS check")).size(), 3) << Events().toStdString();
    // The group goes on.
    auto d = Station();
    d->SendLines({QStringLiteral("record,LogName=HOME,CallSign=UA3AAA")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() == 4; }, 10000));
    for (const QList<QVariant>& frame : atB)
        EXPECT_FALSE(frame[0].toStringList().join(QString()).contains(QStringLiteral("EV1L")));
}

namespace {

// Stations of the test on a thread of their own, as on other computers: they
// talk to the relay while the test's thread is busy.
class RemoteStations {
public:
    RemoteStations() {
        anchor_.moveToThread(&thread_);
        thread_.start();
    }
    ~RemoteStations() {
        On([this] { stations_.clear(); });
        thread_.quit();
        thread_.wait();
    }
    int Add(quint16 port) {
        const int index = static_cast<int>(stations_.size());
        On([this, port, index] {
            auto station = std::make_unique<LanClient>([] { return kSecret; });
            QObject::connect(station.get(), &LanClient::LinesReceived, [this, index] { ++received_[index]; });
            station->Toggle(QStringLiteral("127.0.0.1"), QString::number(port));
            stations_.push_back(std::move(station));
        });
        return index;
    }
    bool Proven(int index) {
        bool proven = false;
        On([&] { proven = stations_[index]->IsProven(); });
        return proven;
    }
    void Send(int index, const QStringList& lines) {
        On([&] { stations_[index]->SendLines(lines); });
    }
    int Received(int index) const { return received_[index].load(); }

private:
    void On(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&anchor_, work, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject anchor_;
    std::vector<std::unique_ptr<LanClient>> stations_;
    std::array<std::atomic<int>, 4> received_{};
};

} // namespace

// The relay's own thread passes frames on while the thread of the station
// that hosts it is busy (applying a long batch of received contacts).
TEST(LanRelayHost, RelaysWhileTheHostingThreadIsBusy) {
    LanRelayHost relay([] { return kSecret; });
    ASSERT_TRUE(relay.Start(QHostAddress::LocalHost, 0));
    relay.SetAdmitted({QStringLiteral("127.0.0.1")});
    EXPECT_TRUE(relay.IsListening());
    RemoteStations stations;
    const int a = stations.Add(relay.Port());
    const int b = stations.Add(relay.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stations.Proven(a) && stations.Proven(b); }, 10000));
    EXPECT_EQ(relay.ActiveAddresses(), QStringList({"127.0.0.1", "127.0.0.1"}));

    stations.Send(a, {QStringLiteral("record,LogName=HOME,CallSign=DL1ABC")});
    QElapsedTimer busy;
    busy.start();
    while (stations.Received(b) == 0 && busy.elapsed() < kEventWaitMs)
        QThread::msleep(1);
    EXPECT_EQ(stations.Received(b), 1);
    EXPECT_EQ(stations.Received(a), 0);

    QStringList events;
    QObject::connect(&relay, &LanRelayHost::EventLine, [&](const QString& line) { events << line; });
    relay.Stop();
    EXPECT_FALSE(relay.IsListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.contains("Server stopped"); }, 10000)) << events.join('\n').toStdString();
}
