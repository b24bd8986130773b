#include "station/rotator/PstRotatorLink.h"
#include "station/rotator/RotatorControl.h"
#include "station/rotator/RotatorSettings.h"
#include "station/rotator/RotctldLink.h"
#include "station/rotator/TfmSoftwareforAntennaRotators.h"
#include "widgets/FormStorage.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

constexpr int kRotatorWaitMs = 10000;

// PstRotator as the test plays it: a UDP socket on 127.0.0.1 that keeps what arrives.
struct FakePstRotator {
    QUdpSocket socket;
    QList<QByteArray> received;

    FakePstRotator() {
        socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams())
                received << socket.receiveDatagram().data();
        });
    }
    bool WaitFor(int count) {
        return QTest::qWaitFor([&] { return received.size() >= count; }, kRotatorWaitMs);
    }
};

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Hamlib's rotctld with its dummy rotator on 127.0.0.1.
class RotctldServer {
public:
    RotctldServer() : port_(FreePort()) {}
    ~RotctldServer() {
        process_.kill();
        process_.waitForFinished(kEventWaitMs);
    }
    quint16 Port() const { return port_; }
    bool Start() {
        process_.start("rotctld", {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_)});
        if (!process_.waitForStarted(kEventWaitMs))
            return false;
        return QTest::qWaitFor(
            [&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                return probe.waitForConnected(200);
            },
            kRotatorWaitMs);
    }
    // The azimuth the rotator reports, through Hamlib's own client.
    double Azimuth() const {
        QProcess rotctl;
        rotctl.start("rotctl", {"-m", "2", "-r", QStringLiteral("127.0.0.1:%1").arg(port_), "p"});
        if (!rotctl.waitForFinished(kRotatorWaitMs))
            return -1;
        return rotctl.readAllStandardOutput().split('\n').value(0).toDouble();
    }

private:
    quint16 port_;
    QProcess process_;
};

} // namespace

// The datagrams, byte for byte, with the blank after the bearing's end tag
// and the blank in the right turn's end tag.
TEST(Rotator, PstRotatorDatagrams) {
    EXPECT_EQ(PstRotatorLink::TrackDatagrams(237, "JA1ABC", 1407400, 1, false),
              (QList<QByteArray>{"<PST><AZIMUTH>237</AZIMUTH></PST> ", "<PST><CALL>JA1ABC</CALL></PST>",
                                 "<PST><FREQUENCY>1407400</FREQUENCY><RADIO>1</RADIO></PST>", "<PST><LP>0</LP></PST>"}));
    EXPECT_EQ(PstRotatorLink::TrackDatagrams(-1, "", 0, 2, true), (QList<QByteArray>{"<PST><LP>1</LP></PST>"}));
    EXPECT_EQ(PstRotatorLink::StopDatagram(), QByteArray("<PST><STOP>1</STOP></PST>"));
    EXPECT_EQ(PstRotatorLink::ParkDatagram(), QByteArray("<PST><PARK>1</PARK></PST>"));
    EXPECT_EQ(PstRotatorLink::StopTurningDatagram(), QByteArray("<PST><STOPR>1</STOPR></PST>"));
    EXPECT_EQ(PstRotatorLink::TurnDatagram(true), QByteArray("<PST><LEFT>1</LEFT></PST>"));
    EXPECT_EQ(PstRotatorLink::TurnDatagram(false), QByteArray("<PST><RIGHT>1</RIGHT ></PST>"));
}

// A tracking call reaches PstRotator in order; with the rig off the band's
// lower edge is the frequency; a stopped rotator gets no tracking but still
// park and turns; unticked, nothing leaves.
TEST(Rotator, ControlSendsToPstRotator) {
    FakePstRotator pst;
    RotatorControl control;
    QString error;
    control.SetLink(PstRotatorLink::Create("127.0.0.1", pst.socket.localPort(), &error));
    ASSERT_TRUE(error.isEmpty());
    control.Radio = [] { return 1; };
    control.BandKhzText = [] { return QStringLiteral("14000"); };
    control.SendToPstRotator(45, 14074000, false, "DL1ABC");
    control.PstRotatorStopPark(true, true);
    // What is sent unticked would come first in the exact list below.

    control.SetUse(true);
    control.SendToPstRotator(45, 14074000, false, "DL1ABC");
    ASSERT_TRUE(pst.WaitFor(4));
    EXPECT_EQ(pst.received, (QList<QByteArray>{"<PST><AZIMUTH>45</AZIMUTH></PST> ", "<PST><CALL>DL1ABC</CALL></PST>",
                                               "<PST><FREQUENCY>1407400</FREQUENCY><RADIO>1</RADIO></PST>",
                                               "<PST><LP>0</LP></PST>"}));
    pst.received.clear();
    control.SendToPstRotator(-1, 0, true, "");
    ASSERT_TRUE(pst.WaitFor(2));
    EXPECT_EQ(pst.received, (QList<QByteArray>{"<PST><FREQUENCY>1400000</FREQUENCY><RADIO>1</RADIO></PST>",
                                               "<PST><LP>1</LP></PST>"}));
    pst.received.clear();
    control.SetRotatorStopped(true);
    control.SendToPstRotator(90, 7000000, false, "K1ABC");
    control.PstRotatorStopPark(false, true);
    control.PstRotatorTurn(false, true);
    control.PstRotatorTurn(false, false);
    ASSERT_TRUE(pst.WaitFor(3));
    EXPECT_EQ(pst.received, (QList<QByteArray>{"<PST><PARK>1</PARK></PST>", "<PST><RIGHT>1</RIGHT ></PST>",
                                               "<PST><STOPR>1</STOPR></PST>"}));
}

// Only a dotted IPv4 address is taken: a name or garbage would have gone to
// every host of the network as a broadcast.
TEST(Rotator, AddressesThatAreNoIpv4AreRefused) {
    for (const char* address : {"localhost", "", "1.2.3", "255.255.255.255", "300.1.1.1", "::1", "10.0.0.1 x"}) {
        QString error;
        EXPECT_EQ(PstRotatorLink::Create(address, 12040, &error), nullptr) << address;
        EXPECT_TRUE(error.contains("no IP address")) << address;
    }
    for (const char* address : {"127.0.0.1", " 192.168.1.20 "})
        EXPECT_NE(PstRotatorLink::Create(address, 12040, nullptr), nullptr) << address;
}

// Settings: a port text that is no number is stored as the default, and the
// two programs keep their own address and port.
TEST(Rotator, SettingsWindow) {
    QTemporaryDir folder;
    FormStorage storage(folder.filePath("registry.ini"));
    RotatorSettings stored = RotatorSettings::Read(storage);
    EXPECT_EQ(stored, RotatorSettings());
    TfmSoftwareforAntennaRotators window(stored);
    EXPECT_EQ(window.ePort.text(), QString("12040"));
    window.ePort.setText("abc");
    window.eIP.setText("192.168.1.5");
    window.cbProgram.setCurrentText(RotatorSettings::Rotctld);
    EXPECT_EQ(window.ePort.text(), QString("4533"));
    window.ePort.setText("4600");
    window.Settings().Save(storage);
    const RotatorSettings read = RotatorSettings::Read(storage);
    EXPECT_EQ(read.Program, RotatorSettings::Rotctld);
    EXPECT_EQ(read.PstPort, 12040);
    EXPECT_EQ(read.PstAddress, QString("192.168.1.5"));
    EXPECT_EQ(read.RotctldPort, 4600);
}

// Hamlib's rotctld: the dummy rotator ends at the bearing (long path adds
// 180 degrees); the command lines as sent.
TEST(Rotator, RotctldTurnsTheDummyRotator) {
    EXPECT_EQ(RotctldLink::BearingCommand(30, false), QByteArray("P 30 0\n"));
    EXPECT_EQ(RotctldLink::BearingCommand(270, true), QByteArray("P 90 0\n"));
    EXPECT_EQ(RotctldLink::TurnCommand(true), QByteArray("M 8 50\n"));
    EXPECT_EQ(RotctldLink::TurnCommand(false), QByteArray("M 16 50\n"));
    RotctldServer server;
    ASSERT_TRUE(server.Start());
    RotatorControl control;
    control.SetLink(std::make_unique<RotctldLink>("127.0.0.1", server.Port()));
    control.SetUse(true);
    control.SendToPstRotator(5, 14074000, false, "DL1ABC");
    // The dummy rotator moves a few degrees a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(server.Azimuth() - 5) < 0.5; }, 60000))
        << server.Azimuth();
}
