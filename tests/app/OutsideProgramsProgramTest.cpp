/*
 * Runs the whole program and talks to it as outside programs do: by UDP datagrams, an HTTP
 * request, a Telnet server, the clipboard and a loaded library. A test starts the program on free
 * ports, chooses and links a program through the menu, sends its data and then looks at the entry
 * panel and at the rows of the log table. Data arrives through the event loop, so its effects are
 * awaited. Where something must not happen, a later visible effect marks the moment to check.
 */
#include "ProgramFixture.h"
#include "FakeClusterNode.h"
#include "WsjtxDatagrams.h"
#include "app/CwSkimmerCommands.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideProgramCommands.h"
#include "data/sql/SqlExecutor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QStatusBar>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

namespace {

// The program with its outside-program ports on free ports of 127.0.0.1.
class OutsideProgramsProgramTest : public ProgramFixture {
protected:
    // The zeros must be stored before the start. The system then picks the ports, and a test has
    // to ask the running link for the real number.
    void StartOnFreePorts() {
        FormStorage storage;
        for (const char* port : {"UdpCommandPort", "WsjtxUdpPort", "FldigiLogPort"})
            storage.SaveValue(QStringLiteral("TfmEditNewQso"), QString::fromLatin1(port), 0);
        StartProgram();
        links_ = window_->findChild<OutsideProgramCommands*>();
        ASSERT_NE(links_, nullptr);
    }

    // Counts the rows of the current log that meet an SQL condition. Checking all columns in one
    // condition proves that the values stand in the same row.
    qint64 Rows(const QString& where = QStringLiteral("1")) {
        return adm_->LogWorkQuery()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(adm_->CurrentLog.LogFileName, where))
            .toLongLong();
    }

    // UDP reports no delivery, so a caller has to wait for an effect in the program. An empty
    // array is sent as a datagram without content.
    static void Send(const QByteArray& datagram, quint16 port) {
        QUdpSocket socket;
        socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }

    // Belongs to the window's object tree, not to the test; it is null until the program has
    // started.
    OutsideProgramCommands* links_ = nullptr;
};

} // namespace

TEST_F(OutsideProgramsProgramTest, AnUpperCaseAddDatagramSavesTheEntry) {
    StartOnFreePorts();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "DL1ABC");
    const quint16 port = links_->CommandPort().Port();
    // Three datagrams arrive for one typed call: a lower-case word, an empty one and the
    // upper-case command with a line end. Together they must give one row.
    Send("add", port);
    Send("", port);
    Send("ADD\r\n", port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 15000));
    EXPECT_EQ(Rows("CallSign = 'DL1ABC'"), 1);
}

TEST_F(OutsideProgramsProgramTest, ACommandPortTakenByAnotherLogIsSaidOnceWithItsSetting) {
    // Another user's log of this computer holds the port.
    QUdpSocket other;
    // The port has to be taken before the program starts, and the socket lives to the end of the
    // test, so the port stays taken.
    ASSERT_TRUE(other.bind(QHostAddress::LocalHost, 0));
    FormStorage storage;
    storage.SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("UdpCommandPort"), other.localPort());
    StartProgram();
    // Read straight after the start, because currentMessage returns the temporary message, which a
    // later one may replace.
    const QString said = window_->statusBar()->currentMessage();
    EXPECT_TRUE(said.contains(QString::number(other.localPort()))) << said.toStdString();
    // The operator must learn which setting to change and where: the message names the value, its
    // section and, at its end, the settings file.
    EXPECT_TRUE(said.contains(QStringLiteral("UdpCommandPort in [Software\\VORNIK_Zur3\\TfmEditNewQso]")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QFileInfo(storage.Store().FilePath()).fileName())) << said.toStdString();
    // No lasting line stays behind in the status bar.
    for (const QLabel* label : window_->statusBar()->findChildren<QLabel*>()) {
        // Labels are widgets of their own in the status bar and outlast a temporary message, so
        // the notice must not be in a visible one.
        EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("is taken")))
            << label->objectName().toStdString();
    }
}

TEST_F(OutsideProgramsProgramTest, AContactLoggedInWsjtxIsSavedOnceWithItsGridAndReports) {
    StartOnFreePorts();
    links_->WSJTX1.trigger();
    links_->DetDDEConnectBt.trigger();
    // Listening starts within the trigger, so no wait is needed. The port can be asked for only
    // now, since the system chose it on opening.
    ASSERT_TRUE(links_->Wsjtx().IsListening());
    const quint16 port = links_->Wsjtx().Port();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    Send(WsjtxDatagram::Status("DL1ABC", "FT8", "-12", "UA3AAA"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Calling.text() == "DL1ABC"; }, 15000));
    EXPECT_EQ(panel.Mode.currentText(), "FT8");
    // The call is looked up as a typed one is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, 15000));
    // The analysis keeps the reports of the status.
    EXPECT_EQ(panel.Reportrcvd.currentText(), "-10");
    // The -12 of the status is the report sent; the one received stays at its starting value of
    // -10 until a message brings it.
    EXPECT_EQ(panel.Reportsent.currentText(), "-12");
    // The two messages to UA3AAA bring what the row needs later: the locator JO62, then the
    // received report, -07 without its R.
    Send(WsjtxDatagram::Decode("UA3AAA DL1ABC JO62"), port);
    Send(WsjtxDatagram::Decode("UA3AAA DL1ABC R-07"), port);
    const QDateTime on(QDate(2024, 5, 4), QTime(18, 30), Qt::UTC);
    // Two of the values are left empty. The saved row must still show JO62 and -07, which the
    // decoded messages carry.
    const QByteArray logged = WsjtxDatagram::QsoLogged("DL1ABC", "", "-12", "", on);
    Send(logged, port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 15000));
    // The same contact is told twice more, once as ADIF with the same date and time (4 May 2024,
    // 18:30:00) and once as the identical datagram.
    Send(WsjtxDatagram::LoggedAdif("<call:6>DL1ABC <qso_date:8>20240504 <time_on:6>183000 <eor>"), port);
    Send(logged, port);
    // A contact after the repeats: it shows the repeats came and went.
    Send(WsjtxDatagram::Status("OK1XYZ", "FT8", "-03", "UA3AAA"), port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Calling.text() == "OK1XYZ"; }, 15000));
    // OK1XYZ is in the panel by now, so the repeats have been handled and a second row would
    // already show.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Rows("CallSign = 'DL1ABC' AND Grid = 'JO62' AND QSOReportRecived = '-07' AND "
                   "QSOReportSent = '-12' AND QSOMode = 'FT8'"),
              1);
}

TEST_F(OutsideProgramsProgramTest, FldigisLoggedRecordIsSaved) {
    StartOnFreePorts();
    // This item opens the port that the request below connects to.
    window_->Fldigi2.trigger();
    ASSERT_TRUE(links_->Fldigi().IsListening());
    // The ADIF record travels inside XML, so its angle brackets are escaped; unescaped,
    // "&lt;CALL:6&gt;OK1XYZ" is a CALL field with a value of 6 characters. Each number must match
    // the length of its value.
    const QByteArray record = "&lt;CALL:6&gt;OK1XYZ &lt;MODE:4&gt;RTTY &lt;RST_SENT:3&gt;599 &lt;RST_RCVD:3&gt;579 "
                              "&lt;GRIDSQUARE:4&gt;JO70 &lt;NAME:4&gt;Petr &lt;EOR&gt;";
    const QByteArray body = "<?xml version=\"1.0\"?><methodCall><methodName>log.add_record</methodName>"
                            "<params><param><value>" + record + "</value></param></params></methodCall>";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, links_->Fldigi().Port());
    ASSERT_TRUE(socket.waitForConnected(10000));
    // Content-Length is the size of the body in bytes. The connection stays open, so this number
    // is what tells the receiver where the body ends.
    socket.write("POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\n\r\n" + body);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 15000));
    // The two reports differ on purpose: 599 sent and 579 received would reveal a swap.
    EXPECT_EQ(Rows("CallSign = 'OK1XYZ' AND QSOMode = 'RTTY' AND Grid = 'JO70' AND OMName = 'Petr' AND "
                   "QSOReportSent = '599' AND QSOReportRecived = '579'"),
              1);
}

TEST_F(OutsideProgramsProgramTest, TheCwSkimmerItemLinksItsTelnetServerAndDisconnectEndsIt) {
    // Plays the skimmer's side of the login: a prompt for the callsign, then an answer once UA3SKM
    // and a line feed have come.
    FakeClusterNode skimmer({{{}, "CW Skimmer Telnet cluster port 7300\r\nPlease enter your callsign: "},
                             {"UA3SKM\n", "\r\n"}});
    // No program at the path: nothing is started, the link still opens.
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("CwSkimmerPath"),
                            env_.Home() + QStringLiteral("CwSkimmer/CwSkimmer.exe"));
    StartOnFreePorts();
    auto* commands = window_->findChild<CwSkimmerCommands*>();
    ASSERT_NE(commands, nullptr);
    // Must be set before the link is opened, so that it connects to the fake server and not to a
    // real skimmer.
    commands->Link().Port = skimmer.Port();
    ASSERT_TRUE(links_->ExtProgrammMenu.actions().contains(&links_->CwSkimmer1));
    links_->CwSkimmer1.trigger();
    links_->DetDDEConnectBt.trigger();
    // The connection is made through the event loop, and the button follows it, so both are
    // awaited.
    QTRY_VERIFY_WITH_TIMEOUT(commands->Link().IsConnected(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(links_->DetDDEConnectBt.isChecked(), 20000);
    links_->MixDDEConnectBt.trigger();
    // Ending the link takes effect at once, within the trigger.
    EXPECT_FALSE(commands->Link().IsConnected());
    EXPECT_FALSE(links_->DetDDEConnectBt.isChecked());
}

TEST_F(OutsideProgramsProgramTest, ARosRecordCopiedWhileRosIsLinkedFillsTheEntryAndSaves) {
    StartOnFreePorts();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Choosing ROS does not link it. The first record below comes in this state and must save
    // nothing.
    links_->ROS.trigger();
    // ROS chosen but not linked: its record is left alone.
    clipboard->setText("ROS:<CALL:6>OK1XYZ<SAVE:1>Y");
    // Linked, as the poll finds ROS running.
    links_->DetDDEConnectBt.setChecked(true);
    // The record names its call, and SAVE with the value Y asks for the save, so no key or button
    // is needed. RST_SENT and RST_RCVD differ, which would show a swap.
    clipboard->setText("ROS:<CALL:6>DL1ABC<NAME:4>Hans<GRIDSQUARE:4>JO62<RST_SENT:3>-12<RST_RCVD:3>-08<SAVE:1>Y");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 15000));
    EXPECT_EQ(Rows("CallSign = 'DL1ABC' AND OMName = 'Hans' AND Grid = 'JO62' AND QSOReportSent = '-12' AND "
                   "QSOReportRecived = '-08'"),
              1);
    // Another program chosen: ROS records are ignored again.
    links_->WSJTX1.trigger();
    // ROS is no longer the chosen program when this record is copied, so it must be ignored even
    // though it asks to be saved.
    clipboard->setText("ROS:<CALL:6>OK1XYZ<SAVE:1>Y");
    links_->ROS.trigger();
    // setChecked changes the state without the triggered signal of a click, so the test can mark
    // ROS as linked though no ROS is running.
    links_->DetDDEConnectBt.setChecked(true);
    // A record without a call leaves its values for the call typed next.
    clipboard->setText("ROS:<NAME:5>Jaros");
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "OK2ABC");
    // The name was copied before there was a call. It has to survive the typing and the analysis
    // of OK2ABC.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Name.text() == "Jaros"; }, 15000));
    // OK1XYZ was copied twice, once with ROS unlinked and once with another program chosen. The
    // check stands at the end, when a wrong save would have had time to appear.
    EXPECT_EQ(Rows("CallSign = 'OK1XYZ'"), 0);
}

TEST_F(OutsideProgramsProgramTest, TheLinkLibraryHearsTheControlsAfterAnAnalysisAndSavesThroughItsCallback) {
    const QString plugins = env_.Home() + QStringLiteral("Plugins");
    ASSERT_TRUE(QDir().mkpath(plugins));
    const QString library = plugins + QStringLiteral("/VORNIK_link.so");
    // The copy must be in the Plugins folder before the start, since the menu item is looked up
    // right after it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_LINK_LIBRARY), library));
    StartOnFreePorts();
    QAction* item = MenuItem("VORNIK_link");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(links_->ExtProgrammMenu.actions().contains(item));
    item->trigger();
    // Opening the same file again gives the library already in the process, not a second copy, so
    // these functions see the state that the program's calls left behind.
    QLibrary loaded(library);
    // resolve returns an untyped address. The signatures written here must match the exported
    // functions, as the compiler cannot check them.
    const auto seen = reinterpret_cast<void (*)(char*, int32_t)>(loaded.resolve("LinkTestSeen"));
    const auto save = reinterpret_cast<int32_t (*)(const char*)>(loaded.resolve("LinkTestSave"));
    ASSERT_TRUE(seen && save);
    // Reading also empties the library's record: a second read returns just what was told since
    // the first. The checks below depend on this order.
    const auto seenText = [&] {
        char text[4096] = {};
        seen(text, sizeof text);
        return QString::fromUtf8(text);
    };
    const QString allControls = QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 ");
    EXPECT_EQ(seenText(), allControls + QStringLiteral("|")) << "told once at the load, English has no file";
    item->trigger();
    EXPECT_EQ(seenText(), QStringLiteral("|")) << "a second load only keeps the link";

    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "DL1ABC");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Territory.text().isEmpty(); }, 15000));
    // Looks for the full list inside the text rather than for equality, because typing the call
    // may have told some controls as well.
    EXPECT_TRUE(seenText().contains(allControls));
    // The library calls back into the program and returns 0 at once; the row appears later. The
    // name passed here must land in the contact with the typed call.
    EXPECT_EQ(save("Hans"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 1; }, 15000));
    EXPECT_EQ(Rows("CallSign = 'DL1ABC' AND OMName = 'Hans'"), 1);
    // The clearing after the save tells every control again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Calling.text().isEmpty(); }, 15000));
    // The read after the analysis emptied the record, so this list can only come from the time
    // after it.
    EXPECT_TRUE(seenText().contains(allControls));
}
