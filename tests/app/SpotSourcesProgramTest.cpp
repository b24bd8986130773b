// Spot sources and spot sending as the operator meets them in the running
// program: the web cluster's page (played by a server of the test on
// 127.0.0.1) filling the web grid and the band map's slots, and spots sent to
// a node of the test and to the web cluster from the menus; CW Skimmer
// played by a server of the test.
#include "FakeClusterNode.h"
#include "ProgramFixture.h"
#include "ReplayHttpServer.h"
#include "app/ClusterSpotCommands.h"
#include "app/CwSkimmerCommands.h"
#include "app/NewQsoPanel.h"
#include "app/SpotSendCommands.h"
#include "app/WebClusterCommands.h"
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "cluster/telnet/TfmSpotSendTelnet.h"
#include "cluster/web/TfmSpotSend.h"
#include "data/settings/TIni.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/FormStorage.h"

#include <QTableView>
#include <QToolBar>
#include <QTest>

namespace {

using Reply = ReplayHttpServer::Reply;

// A line of the web cluster's page: spotter 1-12, frequency 14-22, DX 24-35, comment 37-69
// (columns of the text as shown, HTML entities decoded).
QByteArray PageLine(const QByteArray& spotter, const QByteArray& freq, const QByteArray& dx,
                    const QByteArray& comment) {
    // leftJustified and rightJustified pad but don't cut, so a field longer than its width pushes
    // every later column to the right. With "14025.0" the padding puts the point in column 21;
    // with "14025." it lands in column 22, which is the shifted line the page test wants dropped.
    return spotter.leftJustified(12, ' ') + " " + freq.rightJustified(9, ' ') + " " + dx.leftJustified(12, ' ') +
           " " + comment.leftJustified(33, ' ') + " 1234 15 Dec 2026";
}

class SpotSourcesProgramTest : public ProgramFixture {
protected:
    // The node list and the host are written before StartProgram, so the program finds them when
    // it comes up. The result is null if the window has no telnet panel, hence the caller's check.
    TelnetPanel2* StartWithNode(quint16 port) {
        WriteDataFile(ClusterSettingsKeys::NodeListFile,
                      QStringLiteral("TEST-1,127.0.0.1,%1\n").arg(port).toUtf8());
        TIni ini;
        ini.WriteString(ClusterSettingsKeys::NodeSection, ClusterSettingsKeys::TelnetHost,
                        QStringLiteral("127.0.0.1"));
        StartProgram();
        return window_->findChild<TelnetPanel2*>();
    }

    // Both accessors dereference what findChild returns, so they may be used only after
    // StartProgram has built the window.
    WebClusterCommands& Web() { return *window_->findChild<WebClusterCommands*>(); }
    SpotSendCommands& Sending() { return *window_->findChild<SpotSendCommands*>(); }

    bool WaitForWebWork() {
        // Both conditions must hold at the same moment. If the work has not begun when this is
        // called, it returns true at once, so call it only after the action that starts the work.
        // It gives up and returns false after 20 seconds.
        return QTest::qWaitFor([&] { return !Web().Busy() && Web().GetWebClusterpageBT.isEnabled(); }, 20000);
    }

    QStringList Column(int column) {
        // Reads through the view's own model, so the values come in the row order the operator
        // sees.
        QAbstractItemModel& grid = *Web().DxGrid->model();
        QStringList values;
        for (int row = 0; row < grid.rowCount(); ++row)
            values << grid.index(row, column).data().toString();
        return values;
    }
};

} // namespace

TEST_F(SpotSourcesProgramTest, TheWebPageIsFoldedFilteredAndPlacedOnTheBandMapInsideTheBandPlan) {
    // K1ABC stands on the first and last lines to test folding. The entities replace the brackets
    // after padding, so the raw JA1QQQ line is longer than its columns and fits them only once
    // decoded.
    const QByteArray page = "<html><PRE>\n" + PageLine("DL1ABC", "14025.0", "K1ABC", "upper") + "\n" +
                            PageLine("DL1ABC", "14025.", "W1OFF", "one column off") + "\n" +
                            PageLine("OH2XYZ-@", "7003.5", "JA1QQQ", "<up 2>").replace("<", "&lt;").replace(">", "&gt;") + "\n" +
                            PageLine("SP5XYZ", "1805.0", "VK0OUT", "below the plan") + "\n" +
                            PageLine("SP5XYZ", "14025.0", "K1ABC", "lower") + "\n</PRE></html>\n";
    ReplayHttpServer server([&](const QByteArray&) { return Reply{200, page, "text/html"}; });
    StartProgram();
    // The address goes into the running window's storage, so it has to be saved after the start
    // and before the click that fetches the page.
    window_->FormStorage1().SaveValue("TfmEditNewQso", "httpDxClasterNew", server.Url() + "/DxSpots.aspx");
    QTest::mouseClick(Web().ToolBar->widgetForAction(&Web().GetWebClusterpageBT), Qt::LeftButton);
    ASSERT_TRUE(WaitForWebWork());

    // The rows stand as a reading from the bottom of the page gives them: the lower K1ABC, VK0OUT,
    // JA1QQQ, and then the upper K1ABC, which adds no row but replaces the comment of row 0. W1OFF
    // is absent because its frequency is one column off.
    EXPECT_EQ(Column(WebSpotModel::ColDx), QStringList({"K1ABC", "VK0OUT", "JA1QQQ"}));
    EXPECT_EQ(Column(WebSpotModel::ColComments), QStringList({"upper", "below the plan", "<up 2>"}))
        << "a repeated spot carries the line nearer the top";
    // The "-@" ending of the spotter is dropped. value(2) gives an empty string when there are
    // fewer rows, so a short grid fails the comparison instead of reading out of range.
    EXPECT_EQ(Column(WebSpotModel::ColSpotter).value(2), "OH2XYZ");
    EXPECT_EQ(Web().DxGrid->currentIndex().row(), 0) << "the topmost line's spot is current";
    EXPECT_EQ(Web().DxGrid->model()->index(0, WebSpotModel::ColDXCC).data().toString(), "DXCC")
        << "a country the log has not worked";

    SpotSlotStore& bandMap = program_->ClusterSpots()->Spots().Store().Slots();
    // A slot's key is whole kilohertz and tenths, so 14025.0 is {14025, 0} and 7003.5 is {7003,
    // 5}. At gives null for a slot without a spot.
    const TSpot* k1 = bandMap.At({14025, 0});
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->Call, "K1ABC");
    EXPECT_EQ(k1->Info, QString("upper").leftJustified(30));
    EXPECT_EQ(k1->Spotter, "DL1ABC");
    EXPECT_EQ(k1->Time, "1234");
    // No column of the page line names a mode, so the program has to work it out itself.
    EXPECT_EQ(k1->Modename, "CW");
    EXPECT_EQ(k1->Kind, 0);
    ASSERT_NE(bandMap.At({7003, 5}), nullptr);
    EXPECT_EQ(bandMap.At({7003, 5})->Call, "JA1QQQ");
    EXPECT_EQ(bandMap.At({1805, 0}), nullptr) << "a spot outside the band plan is listed, not placed";
    // Four lines were readable: K1ABC's two share one slot, JA1QQQ takes the second and VK0OUT
    // gets none.
    EXPECT_EQ(bandMap.Count(), 2);

    // CW switched off in the cluster settings: a refresh keeps only the spot outside the plan.
    TIni().WriteBool(ClusterSettingsKeys::SetupTelnet, ClusterSettingsKeys::WWW_DX_CW, false);
    // The setting is written straight to the file, behind the running program's back; the signal
    // makes it take up the change and must come after the write.
    emit window_->findChild<TelnetPanel2*>()->SettingsChanged();
    // Nothing waits between these two calls and the reading of the grid, so the test relies on
    // both having done their work when they return.
    Web().LoadWebSpots();
    Web().ShowWebSpots();
    EXPECT_EQ(Column(WebSpotModel::ColDx), QStringList({"VK0OUT"}));
}

TEST_F(SpotSourcesProgramTest, ASpotGoesToTheNodeAsOneDxCommandAfterTheDialog) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("UA3AAA", "UA3AAA"));
    TelnetPanel2* panel = StartWithNode(node.Port());
    ASSERT_NE(panel, nullptr);
    NewQsoPanel& entry = *window_->NewQSOPanel;
    entry.Calling.setText("K1ABC");
    entry.Band.setCurrentText("14");

    // Not connected yet: the operator is told, nothing is asked.
    int asked = 0;
    // The comma counts the call and then yields Accepted; the int cast gives the handler its
    // return type.
    dialogs_.modal = [&](QDialog&) { return ++asked, int(QDialog::Accepted); };
    Sending().Sendspottelnet2.trigger();
    EXPECT_EQ(dialogs_.shown, QStringList{"Telnet no connect"});
    EXPECT_EQ(asked, 0);

    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    // The login must be over before the received bytes are measured below, or its last part would
    // be counted as spot traffic.
    QTRY_VERIFY_WITH_TIMEOUT(node.Finished(), 20000);
    ASSERT_EQ(panel->WriteBt.menu(), &program_->ClusterSpots()->Spots().Grid()->TelnetPMenu);
    ASSERT_TRUE(panel->WriteBt.menu()->actions().contains(&Sending().Sendspottelnet2));
    const qsizetype before = node.Received().size();
    const auto sent = [&] { return node.Received().mid(before); };

    QStringList offered;
    bool confirm = false;
    QString typedCall;
    // The handler captures by reference, so later changes to confirm and typedCall alter its
    // answers without installing it again. The cast to a reference throws if any other dialog
    // opens. The offered texts are copied before the handler edits the fields.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& spot = dynamic_cast<TfmSpotSendTelnet&>(dialog);
        offered = {spot.SpotDxcall.text(), spot.SpotFreq.text(), spot.SpotInfo.text()};
        if (!typedCall.isEmpty())
            spot.SpotDxcall.setText(typedCall);
        spot.SpotInfo.setText("tnx");
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    };
    Sending().Sendspottelnet2.trigger();
    // No rig is connected, so band "14" alone gives the frequency, 14000.0.
    EXPECT_EQ(offered, (QStringList{"K1ABC", "14000.0", ""}));

    confirm = true;
    Sending().Sendspottelnet2.trigger();
    QTRY_VERIFY_WITH_TIMEOUT(sent().contains("\r\n"), 20000);
    EXPECT_EQ(sent(), "DX K1ABC 14000.0 tnx\r\n") << "the cancelled spot sent nothing before it";

    // A call that carries a line end is still one command.
    typedCall = "K1ABC\r\nBYE";
    Sending().Sendspottelnet2.trigger();
    // The count runs over everything sent since the login: one line end from the earlier spot and
    // one from this. The line end inside the call is removed, which joins K1ABC and BYE into
    // K1ABCBYE.
    QTRY_VERIFY_WITH_TIMEOUT(sent().count("\r\n") == 2, 20000);
    EXPECT_TRUE(sent().endsWith("\r\nDX K1ABCBYE 14000.0 tnx\r\n"));

    // Without the dialog: the stored spot info, the rig-less band frequency.
    panel->SpotInfoText.setText("up 2");
    panel->EnabledSpotInfo.setChecked(true);
    asked = 0;
    // typedCall is still set and the handler still writes "tnx", so a dialog opened here would
    // show up as K1ABCBYE or "tnx" in the command.
    Sending().Sendspottelnetnodialog2.trigger();
    QTRY_VERIFY_WITH_TIMEOUT(sent().count("\r\n") == 3, 20000);
    EXPECT_TRUE(sent().endsWith("\r\nDX K1ABC 14000.0 up 2\r\n"));
}

TEST_F(SpotSourcesProgramTest, TheLogRowIsSpottedToTheWebClusterAndItsInfoIsReusedWithoutTheDialog) {
    ReplayHttpServer server([&](const QByteArray&) { return Reply{200, "OK", "text/plain"}; });
    StartProgram();
    window_->FormStorage1().SaveValue("TfmEditNewQso", "WebClusterSpotHost", server.Url());
    NewQsoPanel& entry = *window_->NewQSOPanel;
    entry.Calling.setText("JA1QQQ");
    // The band field takes megahertz, kilohertz and hundredths of a kilohertz: 7.003.52 is 7003.52
    // kHz, which is spotted with one decimal as 7003.5.
    entry.Band.setCurrentText("7.003.52");
    entry.SaveQsoExecute();
    LogGridView& grid = *window_->DBGrid1;
    ASSERT_GT(grid.model()->rowCount(), 0);
    // The spot is taken from the grid's current row, so the saved contact has to be made current
    // first.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    ASSERT_GE(grid.CurrentKey(), 0);
    ASSERT_TRUE(grid.actions().contains(&Sending().DxSubmit1));

    QStringList offered;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& spot = dynamic_cast<TfmSpotSend&>(dialog);
        offered = {spot.SpotMycall.text(), spot.SpotDxcall.text(), spot.SpotFreq.text()};
        spot.SpotInfo.setText("tnx 73");
        return int(QDialog::Accepted);
    };
    Sending().DxSubmit1.trigger();
    ASSERT_TRUE(WaitForWebWork());
    EXPECT_EQ(offered, (QStringList{"UA3AAA", "JA1QQQ", "7003.5"}));

    // From the entry without the dialog: the info confirmed last goes again.
    entry.Calling.setText("K1ABC");
    entry.Band.setCurrentText("14");
    Sending().SendDXspotWWWnotdialog.trigger();
    ASSERT_TRUE(WaitForWebWork());
    // An assertion, because the lines below index both requests.
    ASSERT_EQ(server.Targets.size(), 2);
    EXPECT_EQ(server.Targets[0], "/SendSpot.aspx?callSign=UA3AAA&dxCallSign=JA1QQQ&frequency=7003.5&info=tnx%2073");
    EXPECT_EQ(server.Targets[1], "/SendSpot.aspx?callSign=UA3AAA&dxCallSign=K1ABC&frequency=14000.0&info=tnx%2073");
}

TEST_F(SpotSourcesProgramTest, CwSkimmerLinesReachThePagesAndTheSpotTableAndAClickedCallTheEntry) {
    const QByteArray spot = QByteArray("DX de DL1ABC-#:   14025.0  K1ABC        CW 22 dB 24 WPM CQ              ") +
                            QDateTime::currentDateTimeUtc().toString("HHmm").toLatin1() + "Z\r\n";
    // The prompt ends without a line end, and the answer to the login is a bare one. This leaves a
    // waiting line in the memo that only the second read closes.
    FakeClusterNode skimmer({{{}, "CW Skimmer Telnet cluster port 7300\r\nPlease enter your callsign: "},
                             {"UA3SKM\n", "\r\n"}});
    StartProgram();
    TIni().WriteString(ClusterSettingsKeys::SetupTelnet, ClusterSettingsKeys::TelnetLogin, "UA3SKM");
    auto* commands = window_->findChild<CwSkimmerCommands*>();
    ASSERT_NE(commands, nullptr);
    // Replaces the port with the test server's, and so must come before connecting.
    commands->Link().Port = skimmer.Port();
    NewQsoPanel& entry = *window_->NewQSOPanel;
    QTest::keyClicks(&entry.Calling, "W1AW");

    commands->ConnectCwSkimmer();
    QTRY_VERIFY_WITH_TIMEOUT(skimmer.Finished(), 20000);
    EXPECT_EQ(skimmer.Received(), "UA3SKM\n") << "the login goes out once, ended by a line feed";
    TelnetPanel2& panel = *window_->findChild<TelnetPanel2*>();
    // A read that only ends the waiting line still ends it.
    QTRY_VERIFY_WITH_TIMEOUT(panel.TelnetMemo.toPlainText().contains("Please enter your callsign:"), 20000);
    // Sent only after the prompt is shown, so that the bare line end and the greeting are separate
    // reads. Were that line end lost, the memo would hold "callsign: Hello".
    skimmer.Send("Hello UA3SKM\r\n" + spot);
    QTRY_VERIFY_WITH_TIMEOUT(panel.TelnetMemo.toPlainText().contains("K1ABC"), 20000);
    EXPECT_FALSE(panel.TelnetMemo.toPlainText().contains("callsign: Hello"));
    TelnetSpotGrid& grid = *program_->ClusterSpots()->Spots().Grid();
    EXPECT_EQ(grid.Proxy().rowCount(), 1);
    EXPECT_EQ(entry.Calling.text(), "W1AW") << "a spot never overwrites a typed call";

    // Unlike a spot, a click in the skimmer is the operator's own choice and replaces the typed
    // W1AW.
    skimmer.Send("To ALL de SKIMMER <1235Z> : Clicked on \"UA9XYZ\" at 7012.5\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(entry.Calling.text(), QString("UA9XYZ"), 20000);

    // The same spot bytes go out again; only the emptied field differs, and now the spotted call
    // is filled in.
    entry.Calling.clear();
    skimmer.Send(spot);
    QTRY_COMPARE_WITH_TIMEOUT(entry.Calling.text(), QString("K1ABC"), 20000);
}
