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
