#include "RecordingEntry.h"
#include "WsjtxDatagrams.h"
#include "station/outside/EntryHandOver.h"
#include "station/outside/FldigiLogServer.h"
#include "station/outside/UdpCommandPort.h"
#include "station/outside/WsjtxMessage.h"
#include "station/outside/WsjtxUdpLink.h"

#include <QHash>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

TEST(WsjtxMessage, ReadsTheFourKindsAsTheProtocolLaysThemOut) {
    const auto status = WsjtxMessage::Parse(WsjtxDatagram::Status("DL1ABC", "FT8", "-12", "UA3AAA", "JO62"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Kind, WsjtxMessage::Type::Status);
    EXPECT_EQ(status->DxCall, "DL1ABC");
    EXPECT_EQ(status->Mode, "FT8");
    EXPECT_EQ(status->Report, "-12");
    EXPECT_EQ(status->DeCall, "UA3AAA");
    EXPECT_EQ(status->DxGrid, "JO62");
    const auto decode = WsjtxMessage::Parse(WsjtxDatagram::Decode("UA3AAA DL1ABC R-07"));
    ASSERT_TRUE(decode);
    EXPECT_EQ(decode->Message, "UA3AAA DL1ABC R-07");
    const QDateTime on(QDate(2024, 5, 4), QTime(18, 30), Qt::UTC);
    const auto logged = WsjtxMessage::Parse(WsjtxDatagram::QsoLogged("DL1ABC", "JO62", "-12", "-07", on));
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->TimeOn, on);
    EXPECT_EQ(logged->ReportReceived, "-07");
    EXPECT_EQ(logged->TxFrequency, 14075500u);
    const auto adif = WsjtxMessage::Parse(WsjtxDatagram::LoggedAdif("<call:6>DL1ABC <eor>"));
    ASSERT_TRUE(adif);
    EXPECT_EQ(adif->Adif, "<call:6>DL1ABC <eor>");
}

TEST(WsjtxMessage, DamagedOrForeignDatagramsGiveNothing) {
    const QByteArray logged = WsjtxDatagram::LoggedAdif("<call:6>DL1ABC <eor>");
    // Cut anywhere, a datagram is refused, never read past its end.
    for (qsizetype size = 0; size < logged.size(); ++size)
        EXPECT_FALSE(WsjtxMessage::Parse(logged.left(size))) << size;
    QByteArray huge = WsjtxDatagram::LoggedAdif("x");
    qToBigEndian<quint32>(0x7fffffff, huge.data() + huge.size() - 5);
    EXPECT_FALSE(WsjtxMessage::Parse(huge));
    EXPECT_FALSE(WsjtxMessage::Parse(WsjtxDatagram(1, 4).Bytes())) << "schema 4";
    EXPECT_FALSE(WsjtxMessage::Parse(WsjtxDatagram(3).Bytes())) << "Clear is no type for the log";
    QByteArray magic = WsjtxDatagram::Decode("CQ DL1ABC JO62");
    magic[0] = 0;
    EXPECT_FALSE(WsjtxMessage::Parse(magic));
}

TEST(EntryHandOver, ReportWords) {
    struct Case {
        const char* word;
        bool plain;
        bool r;
        const char* value;
    };
    for (const Case& c : {Case{"-15", true, false, "-15"}, Case{"+05", true, false, "+05"}, Case{"05", true, false, "05"},
                          Case{"R-15", false, true, "-15"}, Case{"R+05", false, true, "+05"}, Case{"R15", false, false, "15"},
                          Case{"73", false, false, "73"}, Case{"RR73", false, false, "73"}, Case{"JO62", false, false, "62"}}) {
        EXPECT_EQ(EntryHandOver::IsPlainReport(c.word), c.plain) << c.word;
        EXPECT_EQ(EntryHandOver::IsRReport(c.word), c.r) << c.word;
        EXPECT_EQ(EntryHandOver::ReportValue(c.word), c.value) << c.word;
    }
}

TEST(WsjtxUdpLink, AContactFollowsStatusAndDecodesAndIsLoggedOnce) {
    RecordingEntry entry;
    entry.fields[int(OutsideEntry::Field::Mode)] = "SSB";
    QString modeBefore;
    WsjtxUdpLink link(entry, modeBefore);
    const auto feed = [&](const QByteArray& datagram) { link.Handle(*WsjtxMessage::Parse(datagram)); };
    feed(WsjtxDatagram::Status("DL1ABC", "FT8", "-12", "UA3AAA"));
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Calling), "DL1ABC");
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Mode), "FT8");
    EXPECT_EQ(modeBefore, "SSB");
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Reportrcvd), "-10");
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Reportsent), "-12");
    feed(WsjtxDatagram::Decode("CQ DL1ABC JO62"));
    EXPECT_EQ(entry.Text(OutsideEntry::Field::mGrid), "JO62");
    feed(WsjtxDatagram::Decode("UA3AAA DL1ABC R-07"));
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Reportrcvd), "-07");
    feed(WsjtxDatagram::Decode("UA3AAA OK1XYZ -20")) ; // another station: nothing
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Reportrcvd), "-07");
    // A report above nought keeps its sign as WSJT-X writes it.
    feed(WsjtxDatagram::Decode("UA3AAA DL1ABC R+03"));
    EXPECT_EQ(entry.Text(OutsideEntry::Field::Reportrcvd), "+03");
    feed(WsjtxDatagram::Decode("UA3AAA DL1ABC R-07"));

    // Logged without grid and received report: the decoded ones complete it; the
    // ADIF datagram of the same contact and a repeat save nothing more.
    const QDateTime on(QDate(2024, 5, 4), QTime(18, 30, 15), Qt::UTC);
    feed(WsjtxDatagram::QsoLogged("DL1ABC", "", "-12", "", on));
    feed(WsjtxDatagram::LoggedAdif(
        "<call:6>DL1ABC <qso_date:8>20240504 <time_on:6>183015 <mode:3>FT8 <eor>"));
    feed(WsjtxDatagram::QsoLogged("DL1ABC", "", "-12", "", on));
    QList<QStringList> saveRequests;
    for (const QStringList& analysis : entry.analysed)
        if (analysis.contains("SAVE=Y"))
            saveRequests << analysis;
    ASSERT_EQ(saveRequests.size(), 1);
    const QStringList& asked = saveRequests.first();
    EXPECT_EQ(asked.value(0), "DL1ABC");
    EXPECT_TRUE(asked.contains("GRIDSQUARE=JO62"));
    EXPECT_TRUE(asked.contains("RST_RCVD=-07"));
    EXPECT_TRUE(asked.contains("RST_SENT=-12"));
    EXPECT_TRUE(asked.contains("SAVE=Y"));
}

namespace {

// Counts what the link writes into each field.
class CountingEntry : public RecordingEntry {
public:
    void SetText(Field field, const QString& text) override {
        ++writes[int(field)];
        RecordingEntry::SetText(field, text);
    }
    QHash<int, int> writes;
};

} // namespace

TEST(WsjtxUdpLink, AFloodOfDecodesLeavesEveryLoggedContactWithItsLastReport) {
    CountingEntry entry;
    QString modeBefore;
    WsjtxUdpLink link(entry, modeBefore);
    ASSERT_TRUE(link.Listen(QHostAddress::LocalHost, 0));
    QUdpSocket program;
    const auto send = [&](const QByteArray& datagram) {
        program.writeDatagram(datagram, QHostAddress::LocalHost, link.Port());
    };
    const QDateTime on(QDate(2024, 5, 4), QTime(18, 30), Qt::UTC);
    // A busy band: the DX gives its report over and over, another station calls, a CQ brings the locator.
    constexpr int kContacts = 6;
    constexpr int kDecodes = 120;
    int reportsSent = 0;
    for (int contact = 0; contact < kContacts; ++contact) {
        const QString call = QStringLiteral("DL%1ABC").arg(contact);
        send(WsjtxDatagram::Status(call, "FT8", "-12", "UA3AAA"));
        for (int i = 0; i < kDecodes; ++i) {
            switch (i % 4) {
            case 0: send(WsjtxDatagram::Decode("CQ " + call + " JO6" + QString::number(contact))); break;
            case 1: send(WsjtxDatagram::Decode("UA3AAA " + call + " -1" + QString::number(i % 10))); ++reportsSent; break;
            case 2: send(WsjtxDatagram::Decode("UA3AAA OK1XYZ -20")); break;
            case 3: send(WsjtxDatagram::Decode("UA3AAA " + call + " R-0" + QString::number(contact))); ++reportsSent; break;
            }
        }
        send(WsjtxDatagram::QsoLogged(call, "", "-12", "", on.addSecs(60 * contact)));
        // The next contact's datagrams once this one is saved: the system's buffer holds one contact's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry.analysed.size() == 2 * (contact + 1); }, 10000))
            << "contact " << contact;
    }
    for (int contact = 0; contact < kContacts; ++contact) {
        const QStringList& saved = entry.analysed[2 * contact + 1];
        EXPECT_EQ(saved.value(0), QStringLiteral("DL%1ABC").arg(contact));
        EXPECT_TRUE(saved.contains(QStringLiteral("RST_RCVD=-0%1").arg(contact))) << saved.join(' ').toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("GRIDSQUARE=JO6%1").arg(contact))) << saved.join(' ').toStdString();
        EXPECT_TRUE(saved.contains("SAVE=Y"));
    }
    // The entry follows the reports, but is not rewritten for every decode.
    EXPECT_LT(entry.writes.value(int(OutsideEntry::Field::Reportrcvd)), reportsSent / 4);
}

TEST(UdpCommandPort, AFloodOfCommandsIsActedOnInOrderWithTheWindowTurningBetween) {
    UdpCommandPort port;
    ASSERT_TRUE(port.Listen(QHostAddress::LocalHost, 0));
    constexpr int kCommands = 150;
    QStringList received;
    int saves = 0;
    int receivedWhenTheLoopRan = -1;
    QObject::connect(&port, &UdpCommandPort::Received, &port, [&](const QString&, const QString& text) {
        if (received.isEmpty())
            QTimer::singleShot(0, &port, [&] { receivedWhenTheLoopRan = int(received.size()); });
        received << text;
    });
    // A save takes the window a millisecond or more.
    QObject::connect(&port, &UdpCommandPort::SaveRequested, &port, [&] {
        ++saves;
        QThread::msleep(1);
    });
    QUdpSocket program;
    QStringList sent;
    for (int i = 0; i < kCommands; ++i) {
        sent << (i % 3 == 2 ? QStringLiteral("NOTE %1").arg(i) : QStringLiteral("ADD %1").arg(i));
        program.writeDatagram(sent.last().toLatin1(), QHostAddress::LocalHost, port.Port());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == kCommands; }, 10000)) << received.size();
    EXPECT_EQ(received, sent);
    EXPECT_EQ(saves, kCommands - kCommands / 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedWhenTheLoopRan >= 0; }, kEventWaitMs));
    EXPECT_GT(receivedWhenTheLoopRan, 0);
    EXPECT_LT(receivedWhenTheLoopRan, kCommands) << "the window waited for the whole flood";
}

TEST(UdpCommandPort, OnlyAnUpperCaseAddSaves) {
    struct Case {
        QByteArray datagram;
        bool saves;
    };
    for (const Case& c : {Case{"ADD", true}, Case{"ADD\r\nanything", true}, Case{"add", false}, Case{"", false},
                          Case{" ADD", false}, Case{"AD", false}})
        EXPECT_EQ(UdpCommandPort::IsSaveCommand(c.datagram), c.saves) << c.datagram.constData();
}

TEST(FldigiLogServer, AnswersTheLogbookCallsAndRefusesTheRest) {
    const QByteArray add = "<?xml version=\"1.0\"?><methodCall><methodName>log.add_record</methodName><params>"
                           "<param><value><string>&lt;CALL:6&gt;DL1ABC &lt;EOR&gt;</string></value></param>"
                           "</params></methodCall>";
    const FldigiLogServer::Call call = FldigiLogServer::ParseCall(add);
    EXPECT_EQ(call.Method, "log.add_record");
    EXPECT_EQ(call.Params, QStringList{"<CALL:6>DL1ABC <EOR>"});
    EXPECT_EQ(FldigiLogServer::ParseCall("<methodCall><methodName>log.get_record</methodName><params><param>"
                                         "<value>DL1ABC</value></param></params></methodCall>")
                  .Params,
              QStringList{"DL1ABC"});
    bool fault = true;
    EXPECT_TRUE(FldigiLogServer::Answer({"system.listMethods", {}}, &fault).contains("log.add_record"));
    EXPECT_FALSE(fault);
    EXPECT_TRUE(FldigiLogServer::Answer({"log.delete_everything", {}}, &fault).contains("<fault>"));
    EXPECT_TRUE(fault);

    FldigiLogServer server;
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
    QSignalSpy logged(&server, &FldigiLogServer::RecordLogged);
    const auto post = [&](const QByteArray& body, const QByteArray& length) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.Port());
        EXPECT_TRUE(socket.waitForConnected(10000));
        socket.write("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " + length +
                     "\r\n\r\n" + body);
        QByteArray reply;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            reply += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState || reply.contains("</methodResponse>");
        }, 10000));
        return reply + socket.readAll();
    };
    EXPECT_TRUE(post(add, QByteArray::number(add.size())).startsWith("HTTP/1.1 200"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0][0].toString(), "<CALL:6>DL1ABC <EOR>");
    EXPECT_TRUE(post({}, QByteArray::number(FldigiLogServer::MaxBody + 1)).startsWith("HTTP/1.1 413"));
    EXPECT_EQ(logged.size(), 1);
}
