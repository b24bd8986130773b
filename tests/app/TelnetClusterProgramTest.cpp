// The telnet DX cluster as the operator reaches it in the running program: the
// panel where the layout puts it, the settings item of the menu, and a login
// to a node of the test on 127.0.0.1 with the current log's call.
#include "FakeClusterNode.h"
#include "ProgramFixture.h"
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "app/ClusterSpotCommands.h"
#include "app/WebCallbookCommands.h"
#include "app/LayoutMenuItems.h"
#include "cluster/TfmMap.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "app/MainWindowArranger.h"
#include "cluster/telnet/TfmSetupTelnet.h"
#include "cluster/telnet/TfmTelnetForm.h"
#include "data/settings/TIni.h"
#include "station/StationModule.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class TelnetClusterProgramTest : public ProgramFixture {
protected:
    // The node list and the stored host are written before StartProgram, so the program finds them
    // on its first read. The result is null when the window holds no such panel, so callers assert
    // it before touching its controls. The window owns the panel, so callers must not delete it.
    TelnetPanel2* StartWithNode(quint16 port) {
        WriteDataFile(ClusterSettingsKeys::NodeListFile,
                      QStringLiteral("TEST-1,127.0.0.1,%1\n").arg(port).toUtf8());
        TIni ini;
        // Only the address is stored here. The name and the port that the panel shows beside it
        // can come only from the node list.
        ini.WriteString(ClusterSettingsKeys::NodeSection, ClusterSettingsKeys::TelnetHost, QStringLiteral("127.0.0.1"));
        StartProgram();
        return window_->findChild<TelnetPanel2*>();
    }
};

} // namespace

// The whole login is driven by one click on the connect button. Nothing here types a call, so the
// UA3AAA that the node receives has to come from the program itself.
TEST_F(TelnetClusterProgramTest, ConnectLogsInWithTheLogsCallAndFillsThePages) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("UA3AAA", "UA3AAA"));
    TelnetPanel2* panel = StartWithNode(node.Port());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible()) << "the standard layout shows the panel under the log";
    EXPECT_EQ(panel->TelnetHost.text(), QStringLiteral("TEST-1 -> 127.0.0.1 : %1").arg(node.Port()));
    // The spy is attached before the click, so spot lines that arrive during the login are counted
    // too.
    QSignalSpy spots(&panel->Connection(), &TelnetConnection::SpotLinesReceived);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    // The wait keeps the event loop turning, which the socket needs. The prompt marks the login as
    // done, so the checks below read their state without a wait of their own.
    QTRY_VERIFY_WITH_TIMEOUT(panel->TelnetMemo.toPlainText().contains(QStringLiteral("dxspider >")), 20000);
    EXPECT_TRUE(node.Received().contains("UA3AAA\r\n"));
    EXPECT_TRUE(panel->TelnetMemoTalk.toPlainText().startsWith(QStringLiteral("UA3AAA de W1AW")));
    EXPECT_FALSE(spots.isEmpty());
    EXPECT_TRUE(dialogs_.errors.isEmpty());
}

// Follows one spot from the node's socket to a row of the grid, and checks that the grid sits on
// the page where the operator looks for it.
TEST_F(TelnetClusterProgramTest, SpotsFromTheNodeReachTheGridOnTheDxPage) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("UA3AAA", "UA3AAA"));
    TelnetPanel2* panel = StartWithNode(node.Port());
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    // The node must be through with its login transcript before the test sends a spot of its own;
    // otherwise the two could mix on the same connection.
    QTRY_VERIFY_WITH_TIMEOUT(node.Finished(), 20000);
    // The spot carries the present UTC time, such as 1405Z, so it is fresh whenever the test is
    // run. A fixed time would make the result depend on the hour.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")).toLatin1() + 'Z';
    node.Send(FakeClusterNode::Spot("SP5XYZ", 14025.5, "JA1XYZ", "CQ", now));
    TelnetSpotGrid& grid = *program_->ClusterSpots()->Spots().Grid();
    EXPECT_TRUE(panel->TabSheet6.isAncestorOf(&grid));
    // Reads through the proxy model, so a spot counts only if it is among the rows the proxy
    // offers. All rows are scanned because spots from the transcript may be there too, in whatever
    // order the proxy sorts them.
    const auto shows = [&grid](const QString& call) {
        for (int row = 0; row < grid.Proxy().rowCount(); ++row) {
            if (grid.Proxy().index(row, TelnetSpotModel::ColDX).data().toString() == call)
                return true;
        }
        return false;
    };
    // The spot still has to cross the socket, so the grid is asked again and again while events
    // are processed.
    QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("JA1XYZ")), 20000);
    EXPECT_FALSE(panel->TelnetMemoTalk.toPlainText().contains(QStringLiteral("Execute time")))
        << "no trace outside the developer mode";
}

// Counterpart of the check that ends the test above: started with /wp, the program writes its
// timing lines to the talk page. No node is needed, since the spot is handed straight to the
// loader.
TEST_F(TelnetClusterProgramTest, TheDeveloperModeTraceIsReadOnTheTalkPage) {
    // The list is laid out like argv, with the program's name first and the switch after it.
    StartProgram({QStringLiteral("vornik"), QStringLiteral("/wp")});
    auto* panel = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(panel, nullptr);
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")) + QLatin1Char('Z');
    // The spot text is trimmed because the loader gets separate lines here and not the raw stream
    // with its line ends. The call does its work before it returns, so the talk page is read at
    // once.
    program_->ClusterSpots()->Spots().LoadToTelnetDxClaster(
        {QString::fromLatin1(FakeClusterNode::Spot("SP5XYZ", 14025.5, "JA1XYZ", "CQ", now.toLatin1())).trimmed()});
    const QString talk = panel->TelnetMemoTalk.toPlainText();
    EXPECT_TRUE(talk.contains(QStringLiteral("LoadToTelnetDxClaster  Execute time: "))) << talk.right(500).toStdString();
    EXPECT_TRUE(talk.contains(QStringLiteral("FindDiplomN  Execute time: "))) << "the worked look-up of the spot";
}

// A spot of a call from the alert list must be announced twice, in Morse and by voice, while a
// spot of another call must give no announcement.
TEST_F(TelnetClusterProgramTest, AListedCallSpottedByTheNodeIsAnnouncedOnTheKeyer) {
    // One call per line, written before the program starts, like the node list.
    WriteDataFile(ClusterSettingsKeys::AlertCallsFile, "JA1XYZ\nVK2ABC\n");
    FakeClusterNode node(FakeClusterNode::LoginTranscript("UA3AAA", "UA3AAA"));
    TelnetPanel2* panel = StartWithNode(node.Port());
    ASSERT_NE(panel, nullptr);
    // isHidden() asks for the panel's own hidden flag. isVisible() would also be false when merely
    // a parent is not shown, and so would prove less.
    EXPECT_TRUE(panel->Panel6.isHidden()) << "no alert switches before a node is connected";
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->TelnetMemo.toPlainText().contains(QStringLiteral("dxspider >")); }, 20000));
    EXPECT_FALSE(panel->Panel6.isHidden());
    // Both kinds of announcement are switched on, which is why one listed spot is expected to give
    // two signals below.
    panel->cbTelnet_CWVoice_info.setChecked(true);
    panel->cbTelnet_Voice_info_File.setChecked(true);
    // The speed is put into the form storage and not set on the keyer, so the 120 read from the
    // keyer at the end shows that the alert fetched the stored value.
    window_->FormStorage1().SaveValue(QString(ClusterSettingsKeys::MainWindow), QString(ClusterSettingsKeys::CWSpeed),
                                       120);
    TCWtype& keyer = program_->Station()->Keyer();
    QSignalSpy alerts(&keyer, &TCWtype::AlertAnnounced);
    TelnetSpotGrid& grid = *program_->ClusterSpots()->Spots().Grid();
    const auto shows = [&grid](const QString& call) {
        for (int row = 0; row < grid.Proxy().rowCount(); ++row) {
            if (grid.Proxy().index(row, TelnetSpotModel::ColDX).data().toString() == call)
                return true;
        }
        return false;
    };
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")).toLatin1() + 'Z';

    // The unlisted call goes first. Waiting until it is in the grid shows that the spot has been
    // handled, so the empty spy means silence and not a check made too early.
    node.Send(FakeClusterNode::Spot("SP5XYZ", 14025.5, "OH2XX", "CQ", now));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(QStringLiteral("OH2XX")); }, 20000));
    EXPECT_TRUE(alerts.isEmpty()) << "a call off the list stays silent";

    // The list holds JA1XYZ, the spot JA1XYZ/P: the portable suffix must not prevent the match,
    // and the announcement must carry the call as spotted.
    node.Send(FakeClusterNode::Spot("SP5XYZ", 7012.0, "JA1XYZ/P", "CQ", now));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 20000));
    // Argument 0 of the signal is true for Morse and false for voice; argument 2 is the call.
    EXPECT_EQ(alerts.at(0).at(0).toBool(), true) << "Morse first";
    EXPECT_EQ(alerts.at(0).at(2).toString(), QStringLiteral("JA1XYZ/P"));
    EXPECT_EQ(alerts.at(1).at(0).toBool(), false);
    EXPECT_EQ(alerts.at(1).at(2).toString(), QStringLiteral("JA1XYZ/P"));
    EXPECT_EQ(keyer.GetSpeed(), 120) << "the alert sounds at the stored speed";
}

TEST_F(TelnetClusterProgramTest, ConnectWaitsWhileTheInternetSearchRuns) {
    FakeClusterNode node(FakeClusterNode::LoginTranscript("UA3AAA", "UA3AAA"));
    TelnetPanel2* panel = StartWithNode(node.Port());
    ASSERT_NE(panel, nullptr);
    auto* callbook = window_->findChild<WebCallbookCommands*>();
    ASSERT_NE(callbook, nullptr);
    QSignalSpy connecting(&panel->Connection(), &TelnetConnection::Connecting);
    // The signal is emitted by hand, so the panel sees a running search without any request going
    // out.
    emit callbook->SearchRunning(true);
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    EXPECT_TRUE(connecting.isEmpty()) << "no connection while the search worker runs";
    emit callbook->SearchRunning(false);
    // A new click is needed: the refused one is not kept for later. The count of exactly one would
    // also show a connection started by the end of the search.
    QTest::mouseClick(&panel->ConnectBt, Qt::LeftButton);
    EXPECT_EQ(connecting.size(), 1);
    // Connecting reports just the attempt; this wait shows that it reached the node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.Connected(); }, 20000));
}

TEST_F(TelnetClusterProgramTest, TheSettingsItemOpensTheWindowAndAnnouncesTheChange) {
    // This test never connects, so nothing has to listen on port 23.
    TelnetPanel2* panel = StartWithNode(23);
    ASSERT_NE(panel, nullptr);
    QAction* item = nullptr;
    // findChildren searches the whole tree below the menu bar, so the item is found in a submenu
    // as well. The text must match letter for letter as the menu spells it.
    for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Setup Intenet (Telnet)"))
                item = action;
        }
    }
    ASSERT_NE(item, nullptr);
    QString shown;
    // The handler has to be in place before trigger(), because the dialog is answered inside that
    // call. The cast to a reference throws if some other dialog is opened, so a wrong window
    // cannot pass unnoticed.
    dialogs_.modal = [&shown](QDialog& dialog) {
        auto& window = dynamic_cast<TfmSetupTelnet&>(dialog);
        shown = window.windowTitle();
        window.TelnetLogin.setText(QStringLiteral("UA3AAA-2"));
        window.accept();
        return window.result();
    };
    QSignalSpy changed(panel, &TelnetPanel2::SettingsChanged);
    item->trigger();
    EXPECT_EQ(shown, QStringLiteral("Configure"));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(window_->MainIni().ReadString(ClusterSettingsKeys::SetupTelnet, ClusterSettingsKeys::TelnetLogin, {}),
              QStringLiteral("UA3AAA-2"));
}

// The panel is one object that moves between windows: the pointer taken at the start must stay
// valid through both layouts.
TEST_F(TelnetClusterProgramTest, ManyWindowsCarryThePanelInItsOwnWindowAndGiveItBack) {
    TelnetPanel2* panel = StartWithNode(23);
    ASSERT_NE(panel, nullptr);
    LayoutMenuItems& items = window_->Arranger().Items();
    // setChecked() does not emit triggered(), so the layout is arranged by an explicit call. Both
    // actions are set so that exactly one of the two is on.
    const auto choose = [&](bool many) {
        items.Action(PanelPlacement::ManyWindows).setChecked(many);
        items.Action(PanelPlacement::Standard).setChecked(!many);
        window_->ArrangeLayout();
    };
    items.Action(PanelPlacement::TabTelnet).setChecked(true);
    choose(true);
    auto* form = window_->findChild<TfmTelnetForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Telnet Dx cluster"));
    EXPECT_TRUE(form->isAncestorOf(panel));
    EXPECT_TRUE(panel->isVisible());
    choose(false);
    // The separate window must be gone from the main window's children as soon as the layout
    // returns, without another turn of the event loop.
    EXPECT_EQ(window_->findChild<TfmTelnetForm*>(), nullptr);
    EXPECT_TRUE(window_->isAncestorOf(panel));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(TelnetClusterProgramTest, TheGlobeTakesTheMapPageWhenTheClusterPanelStandsInForTheMap) {
    TelnetPanel2* panel = StartWithNode(23);
    ASSERT_NE(panel, nullptr);
    MainWindowArranger& arranger = window_->Arranger();
    LayoutMenuItems& items = arranger.Items();
    QTabWidget& pages = panel->TelnetPageControl;
    // A hidden tab keeps its index, so this one stays valid while the page is shown and hidden
    // below.
    const int mapTab = pages.indexOf(&panel->MapTabSheet);
    QWidget* globe = arranger.Map().Panel1;
    EXPECT_FALSE(pages.isTabVisible(mapTab));
    // With both the standard and the many-windows layouts off, the map-with-telnet layout applies,
    // and findOnMap then decides whether the globe goes to the panel's map page.
    const auto arrange = [&](bool findOnMap) {
        items.Action(PanelPlacement::Standard).setChecked(false);
        items.Action(PanelPlacement::ManyWindows).setChecked(false);
        items.Action(PanelPlacement::MapTelnet).setChecked(true);
        arranger.FindonMap->setChecked(findOnMap);
        window_->ArrangeLayout();
    };
    arrange(false);
    ASSERT_TRUE(pages.isTabVisible(mapTab));
    EXPECT_TRUE(panel->MapTabSheet.isAncestorOf(globe));
    pages.setCurrentWidget(&panel->MapTabSheet);
    EXPECT_FALSE(arranger.MapPanel->isHidden()) << "the map bar comes with the open map page";
    pages.setCurrentWidget(&panel->TabSheet7);
    EXPECT_TRUE(arranger.MapPanel->isHidden());

    // With the find-on-map switch on, the globe leaves the page and the tab is hidden, yet the map
    // bar shows, although it was hidden a moment ago with another page open.
    arrange(true);
    EXPECT_FALSE(pages.isTabVisible(mapTab));
    EXPECT_FALSE(panel->MapTabSheet.isAncestorOf(globe));
    EXPECT_FALSE(arranger.MapPanel->isHidden());
}
