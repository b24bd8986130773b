#include "logbook/lan/LanClient.h"
#include "logbook/lan/LanFrame.h"
#include "logbook/lan/LanGroupSecret.h"
#include "logbook/lan/LanMessageText.h"
#include "logbook/lan/LanRelay.h"
#include "logbook/lan/LanRelayHost.h"

#include <QElapsedTimer>
#include <QSignalSpy>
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

class LanRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&relay_, &LanRelay::EventLine, [this](const QString& line) { events_ << line; });
        ASSERT_TRUE(relay_.Start(QHostAddress::LocalHost, 0));
        relay_.SetAdmitted({QStringLiteral("127.0.0.1")});
    }

    // A station connected and past the challenge.
    std::unique_ptr<LanClient> Station(const QString& secret = kSecret) {
        auto client = std::make_unique<LanClient>([secret] { return secret; });
        const int connectedBefore = Connected();
        client->Toggle(QStringLiteral("127.0.0.1"), QString::number(relay_.Port()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, 10000));
        if (secret == kSecret) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return Connected() > connectedBefore; }, 10000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return client->IsProven(); }, 10000));
        }
        return client;
    }

    int Connected() const {
        int count = 0;
        for (const QString& line : events_)
            count += line.endsWith(QLatin1String(" - connected"));
        return count;
    }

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
    wrong->Toggle(QStringLiteral("127.0.0.1"), QString::number(relay_.Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrong->IsConnected(); }, 10000));
    wrong->SendLines({QStringLiteral("record,LogName=HOME,CallSign=EVIL")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wrong->IsConnected(); }, 10000));
    EXPECT_EQ(events_.filter(QStringLiteral("wrong answer")).size(), 1) << events_.join('\n').toStdString();
    // Its operator is told why, not just that the relay went away.
    EXPECT_EQ(wrongLines.filter(QStringLiteral("the group secret does not match")).size(), 1)
        << wrongLines.join('\n').toStdString();
    EXPECT_TRUE(wrongLines.filter(QStringLiteral("disconected")).isEmpty()) << wrongLines.join('\n').toStdString();
    // Whatever the closed station sent would have come before this.
    other->SendLines({QStringLiteral("record,LogName=HOME,CallSign=DL1ABC")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return atGood.size() == 1; }, 10000));
    EXPECT_EQ(atGood[0][0].toStringList(), QStringList{"record,LogName=HOME,CallSign=DL1ABC"});
    EXPECT_TRUE(atWrong.isEmpty());
}

TEST_F(LanRelayTest, AStationNotAdmittedSendsButReceivesNothing) {
    // The outsider speaks from another loopback address, which is not admitted.
    QTcpSocket outsider;
    ASSERT_TRUE(outsider.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    outsider.connectToHost(QHostAddress::LocalHost, relay_.Port());
    ASSERT_TRUE(outsider.waitForConnected(10000));
    LanFrameReader reader;
    QStringList heard;
    QObject::connect(&outsider, &QTcpSocket::readyRead, [&] {
        reader.Read(outsider.readAll(), [&](const QByteArray& text) {
            const QString line = LanMessageText::ToLines(text).value(0);
            const QString kind = LanMessageText::KindOf(line);
            if (kind == LanMessageText::Challenge) {
                const QByteArray nonce = LanGroupSecret::NewChallenge();
                const QByteArray proof = LanGroupSecret::Proof(LanGroupSecret::Role::Station, kSecret,
                                                               LanMessageText::ValueOf(line).toLatin1(), nonce);
                outsider.write(LanFrame(LanMessageText::FromLines({LanMessageText::Line(
                    LanMessageText::Answer, {QString::fromLatin1(proof), QString::fromLatin1(nonce)})})));
            } else if (kind != LanMessageText::Proof) {
                heard << line;
            }
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Connected() == 1; }, 10000));
    auto admitted = Station();
    QSignalSpy atAdmitted(admitted.get(), &LanClient::LinesReceived);
    admitted->SendLines({QStringLiteral("record,LogName=HOME,CallSign=DL1ABC")});
    outsider.write(LanFrame(LanMessageText::FromLines({QStringLiteral("record,LogName=HOME,CallSign=OK1XYZ")})));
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

TEST_F(LanRelayTest, ASilentOrGarbledConnectionIsClosed) {
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, relay_.Port());
    ASSERT_TRUE(silent.waitForConnected(10000));
    QTcpSocket garbled;
    garbled.connectToHost(QHostAddress::LocalHost, relay_.Port());
    ASSERT_TRUE(garbled.waitForConnected(10000));
    QByteArray huge(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(0x7FFFFFFF, huge.data());
    garbled.write(huge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return garbled.state() == QAbstractSocket::UnconnectedState; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; },
                                LanRelay::ChallengeTimeoutMs + 10000));
    EXPECT_EQ(events_.filter(QStringLiteral("impossible length")).size(), 1);
    EXPECT_EQ(events_.filter(QStringLiteral("no answer")).size(), 1);
}

TEST(LanRelay, DoesNotStartWithoutASecret) {
    LanRelay relay([] { return QString(); });
    EXPECT_FALSE(relay.Start(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(relay.IsListening());
}

namespace {

// A listener that is no relay of the group: it speaks the handshake's words
// as its script says, without the secret (or with another one).
class FakeRelay {
public:
    // What the fake sends after the station's answer, given the nonce it sent
    // and the station's answer line.
    using Script = std::function<QStringList(const QByteArray& relayNonce, const QString& answer)>;

    explicit FakeRelay(Script afterAnswer) : afterAnswer_(std::move(afterAnswer)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            socket_.reset(server_.nextPendingConnection());
            QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
                reader_.Read(socket_->readAll(), [this](const QByteArray& text) {
                    for (const QString& line : afterAnswer_(Nonce, LanMessageText::ToLines(text).value(0)))
                        Send(line);
                });
            });
        });
    }
    quint16 Port() const { return server_.serverPort(); }
    void Send(const QString& line) { socket_->write(LanFrame(LanMessageText::FromLines({line}))); }

    const QByteArray Nonce = LanGroupSecret::NewChallenge();

private:
    Script afterAnswer_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> socket_;
    LanFrameReader reader_;
};

QString ProofLine(const QString& secret, const QByteArray& relayNonce, const QByteArray& stationNonce) {
    return LanMessageText::Line(LanMessageText::Proof, QString::fromLatin1(LanGroupSecret::Proof(
                                                           LanGroupSecret::Role::Relay, secret, relayNonce, stationNonce)));
}

const QString kInjected = QStringLiteral("record,LogName=HOME,CallSign=EV1L,QSOTime=11:11,QSOMode=CW,ShortNote=injected");

} // namespace

// A station takes nothing from a listener that has not proved the group's
// secret with both nonces, and says why it left.
TEST(LanClient, TakesNothingFromARelayThatDoesNotProveTheSecret) {
    struct Case {
        const char* What;
        bool Challenges;
        FakeRelay::Script AfterAnswer;
    };
    const Case cases[] = {
        {"ignores the answer and sends a record", true, [](const QByteArray&, const QString&) { return QStringList{kInjected}; }},
        {"a record before any challenge", false, [](const QByteArray&, const QString&) { return QStringList{}; }},
        {"proves another secret", true,
         [](const QByteArray& nonce, const QString& answer) {
             return QStringList{ProofLine(QStringLiteral("guess"), nonce, LanMessageText::ValueOf(answer, 2).toLatin1()),
                                kInjected};
         }},
        {"replays a proof made for another station nonce", true,
         [](const QByteArray& nonce, const QString&) {
             return QStringList{ProofLine(kSecret, nonce, LanGroupSecret::NewChallenge()), kInjected};
         }},
        {"sends the station's own proof back", true,
         [](const QByteArray&, const QString& answer) {
             return QStringList{LanMessageText::Line(LanMessageText::Proof, LanMessageText::ValueOf(answer, 1)), kInjected};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto fake = std::make_unique<FakeRelay>(c.AfterAnswer);
        LanClient station([] { return kSecret; });
        QStringList log;
        QObject::connect(&station, &LanClient::LogLine, [&](const QString& line) { log << line; });
        QSignalSpy received(&station, &LanClient::LinesReceived);
        station.Toggle(QStringLiteral("127.0.0.1"), QString::number(fake->Port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return station.IsConnected(); }, 10000));
        if (c.Challenges)
            fake->Send(LanMessageText::Line(LanMessageText::Challenge, QString::fromLatin1(fake->Nonce)));
        else
            fake->Send(kInjected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !station.IsActive(); }, 10000)) << log.join('\n').toStdString();
        QTest::qWait(50);
        EXPECT_TRUE(received.isEmpty());
        EXPECT_FALSE(station.IsProven());
        EXPECT_EQ(log.filter(QStringLiteral("the group secret does not match")).size(), 1) << log.join('\n').toStdString();
    }
}

// Both proofs right: what the relay passes on is taken.
TEST(LanClient, TakesWhatARelayThatProvedTheSecretSends) {
    FakeRelay fake([](const QByteArray& nonce, const QString& answer) {
        const QByteArray stationNonce = LanMessageText::ValueOf(answer, 2).toLatin1();
        EXPECT_TRUE(LanGroupSecret::Verify(LanGroupSecret::Role::Station, kSecret, nonce, stationNonce,
                                           LanMessageText::ValueOf(answer, 1).toLatin1()));
        return QStringList{ProofLine(kSecret, nonce, stationNonce), kInjected};
    });
    LanClient station([] { return kSecret; });
    QSignalSpy received(&station, &LanClient::LinesReceived);
    station.Toggle(QStringLiteral("127.0.0.1"), QString::number(fake.Port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.IsConnected(); }, 10000));
    fake.Send(LanMessageText::Line(LanMessageText::Challenge, QString::fromLatin1(fake.Nonce)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 10000));
    EXPECT_EQ(received[0][0].toStringList(), QStringList{kInjected});
    EXPECT_TRUE(station.IsProven());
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
    while (stations.Received(b) == 0 && busy.elapsed() < 5000)
        QThread::msleep(1);
    EXPECT_EQ(stations.Received(b), 1);
    EXPECT_EQ(stations.Received(a), 0);

    QStringList events;
    QObject::connect(&relay, &LanRelayHost::EventLine, [&](const QString& line) { events << line; });
    relay.Stop();
    EXPECT_FALSE(relay.IsListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.contains("Server stopped"); }, 10000)) << events.join('\n').toStdString();
}
