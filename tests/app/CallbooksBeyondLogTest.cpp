// The web cluster's spots, the QRZ CD-ROM window and the picture tab as the
// operator reaches them in the running program; every web page is played by
// a server of the test on 127.0.0.1.
#include "ProgramFixture.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "QrzCdFixture.h"
#include "ReplayHttpServer.h"
#include "TestImages.h"
#include "app/CallbookDialogCommand.h"
#include "app/NewQsoPanel.h"
#include "app/WebCallbookCommands.h"
#include "app/WebClusterCommands.h"
#include "cluster/web/TfmSpotSend.h"
#include "data/log/LogTableWriter.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/web/TfmFindCallsignInInternet.h"
#include "widgets/FormStorage.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using Reply = ReplayHttpServer::Reply;

// Lays a spot out in fixed columns: spotter in 0 to 11, frequency right-aligned in 13 to 21, the
// spotted call in 23 to 34 and the remark in 36 to 68, followed by time and date. "14025.0" gets
// two spaces in front to fill its nine places.
QByteArray SpotLine(const QByteArray& spotter, const QByteArray& freq, const QByteArray& dx) {
    return spotter.leftJustified(12, ' ') + " " + freq.rightJustified(9, ' ') + " " +
           dx.leftJustified(12, ' ') + " " + QByteArray("cq").leftJustified(33, ' ') + " 1234 14 Dec 2026";
}

// The JA1QQQ line comes last on purpose: the grid is expected to turn the page's order round and
// show it in row 0.
const QByteArray kPage = "<html><body>\n<PRE>\n" + SpotLine("DL1ABC", "14025.0", "K1ABC") + "\n" +
                         SpotLine("OH2XYZ", "7003.5", "JA1QQQ") + "\n</PRE>\n</body></html>\n";
// The test server compares the whole request target, query included, so this text has to match the
// stored address exactly.
const QByteArray kPagePath = "/DxSpots.aspx?count=25&range=1";

// Fixture whose tests point the program at their own local server by changing the stored settings
// after the start. That works because the addresses are read when web work begins, so a test can
// also change one halfway through.
class CallbooksBeyondLogTest : public ProgramFixture {
protected:
    // The base set-up has to run before the program starts. A failed ASSERT here keeps the test
    // body from running, so the tests can use both pointers without checking them.
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        cluster_ = window_->findChild<WebClusterCommands*>();
        callbook_ = window_->findChild<WebCallbookCommands*>();
        ASSERT_NE(cluster_, nullptr);
        ASSERT_NE(callbook_, nullptr);
    }

    void Store(const char* name, const QVariant& value) {
        window_->FormStorage1().SaveValue("TfmEditNewQso", QLatin1String(name), value);
    }

    // Runs the event loop until the work is over and the download command is enabled again, or
    // gives false after 20 seconds. It returns at once when nothing is running, so call it only
    // after the work has begun.
    bool WaitForWebWork() {
        return QTest::qWaitFor([&] { return !cluster_->Busy() && cluster_->GetWebClusterpageBT.isEnabled(); },
                               20000);
    }

    // Both objects are found below the main window and are not deleted by the fixture.
    WebClusterCommands* cluster_ = nullptr;
    WebCallbookCommands* callbook_ = nullptr;
};

} // namespace

TEST_F(CallbooksBeyondLogTest, TheWebClusterPageFillsTheSpotTabAndComesAgainOnItsTimer) {
    ReplayHttpServer server([&](const QByteArray& target) {
        return target == kPagePath ? Reply{200, kPage, "text/html"} : Reply{404, "missing", "text/html"};
    });
    Store("httpDxClasterNew", server.Url() + QString::fromLatin1(kPagePath));
    QTabWidget& pages = *window_->PageControl1;
    EXPECT_EQ(pages.tabText(pages.indexOf(cluster_->DxClacter)), "www Dx cluster");

    cluster_->GetWebClusterpageBT.trigger();
    EXPECT_FALSE(cluster_->Sendspot.isEnabled()) << "one piece of web work at a time";
    EXPECT_FALSE(callbook_->FindCallsignininternet.isEnabled());
    ASSERT_TRUE(WaitForWebWork());
    EXPECT_TRUE(callbook_->FindCallsignininternet.isEnabled());
    QAbstractItemModel& grid = *cluster_->DxGrid->model();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.index(0, 0).data().toString(), "JA1QQQ") << "the page's last spot is the newest";
    EXPECT_EQ(grid.index(1, 2).data().toString(), "14025.0");
    EXPECT_TRUE(QFile::exists(env_.Home() + "DxClaster.dat"));
    EXPECT_FALSE(cluster_->DxClasterTimer.isActive()) << "no refresh unless asked for";

    // "Auto download spots" every 2 minutes: a download now, the next one on the timer.
    cluster_->Every2minuts1.trigger();
    cluster_->Autodownloadspots1.trigger();
    EXPECT_TRUE(cluster_->DxClasterTimer.isActive());
    EXPECT_EQ(cluster_->DxClasterTimer.interval(), 120000);
    ASSERT_TRUE(WaitForWebWork());
    // One request came from the manual download and one from switching the automatic one on.
    EXPECT_EQ(server.Targets.size(), 2);
    // start(1) also changes the timer's interval to 1 ms, so finding 120000 again further down
    // proves that the tick set it anew.
    cluster_->DxClasterTimer.start(1); // the two minutes have passed
    // The third request is awaited first, because WaitForWebWork would return at once if the timer
    // had not fired yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Targets.size() == 3; }, 20000));
    ASSERT_TRUE(WaitForWebWork());
    EXPECT_EQ(cluster_->DxClasterTimer.interval(), 120000) << "each tick re-arms the timer";
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "Every2minuts1_Checked", false).toBool());

    // A page cut short keeps the spots of the last whole one.
    cluster_->Autodownloadspots1.trigger();
    EXPECT_FALSE(cluster_->DxClasterTimer.isActive());
    // Any target other than kPagePath is answered with 404 and a body without spots, so the two
    // rows still shown must be the earlier ones.
    Store("httpDxClasterNew", server.Url() + "/gone");
    cluster_->GetWebClusterpageBT.trigger();
    ASSERT_TRUE(WaitForWebWork());
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(CallbooksBeyondLogTest, ASpotIsSentAfterTheDialogAndAWebClusterRefusalIsTold) {
    // The server's answer reads this variable on each request, so setting it to 500 later turns
    // the same server into a refusing one.
    int status = 200;
    ReplayHttpServer server([&](const QByteArray&) { return Reply{status, "OK", "text/plain"}; });
    Store("WebClusterSpotHost", server.Url());
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("K1ABC");
    // The entry field holds MHz and the spot is offered in kHz: 14.025 becomes 14025.0.
    panel.Band.setCurrentText("14.025");

    QStringList offered;
    bool confirm = true;
    // Takes the place of the operator at the modal dialog: it notes what was offered before typing
    // the remark, then returns the chosen result. The cast to a reference throws if some other
    // dialog comes up.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& spot = dynamic_cast<TfmSpotSend&>(dialog);
        offered = {spot.SpotMycall.text(), spot.SpotDxcall.text(), spot.SpotFreq.text()};
        spot.SpotInfo.setText("tnx\tqso");
        return int(confirm ? QDialog::Accepted : QDialog::Rejected);
    };
    cluster_->Sendspot.trigger();
    ASSERT_TRUE(WaitForWebWork());
    EXPECT_EQ(offered, (QStringList{"UA3AAA", "K1ABC", "14025.0"}));
    ASSERT_EQ(server.Targets.size(), 1);
    EXPECT_EQ(server.Targets[0],
              "/SendSpot.aspx?callSign=UA3AAA&dxCallSign=K1ABC&frequency=14025.0&info=tnxqso")
        << "control characters never reach the cluster";
    EXPECT_TRUE(window_->statusBar()->currentMessage().startsWith("Spot sent"));

    confirm = false;
    cluster_->Sendspot.trigger();
    EXPECT_EQ(server.Targets.size(), 1) << "Cancel sends nothing";

    confirm = true;
    status = 500;
    cluster_->Sendspot.trigger();
    ASSERT_TRUE(WaitForWebWork());
    // Exactly one error also shows that the sent and the cancelled spot before it raised none.
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith("The web cluster did not take the spot"));
}

TEST_F(CallbooksBeyondLogTest, TheCallBookDialogSearchesTheQrzCdForTheEnteredCall) {
    QrzCdFixture cd;
    cd.Write({"Q 1ABC", "W 1AW", "K 2XYZ"}, 64);
    Store("QRZ_CD_Folder", cd.Root());
    // The call is typed without the blank that its record "W 1AW" has, so the look-up has to match
    // the two forms. It must be entered before the menu item is triggered, since the dialog
    // searches for it on opening.
    window_->NewQSOPanel->Calling.setText("W1AW");

    QAction* item = MenuItem("CallBookdialog1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TfmCallbookDialog* dialog = window_->findChild<CallbookDialogCommand*>()->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CallSign.text(), "W1AW");
    EXPECT_TRUE(dialog->Memo1.toPlainText().contains("MailCity       : CITYW 1AW"))
        << dialog->Memo1.toPlainText().toStdString();
    dialog->ExitForm.trigger();
    EXPECT_FALSE(dialog->isVisible());
    item->trigger();
    EXPECT_TRUE(dialog->isVisible()) << "the window is kept for the next look-up";
}

TEST_F(CallbooksBeyondLogTest, ThePictureTabShowsThePictureOfTheLogRowPicked) {
    // The file name is the call in lower case, and it is written before the window opens so that
    // the picture is already in the cache.
    WriteDataFile("image/k1abc.jpg", JpegPicture(320, 240));
    QsoRecord qso;
    qso.CallSign = "K1ABC";
    qso.QSODate = QDate(2024, 3, 1);
    qso.QSOTime = "10:15";
    qso.QSOBand = "14.025";
    qso.QSOMode = "CW";
    qso.MainPrefix = "K";
    qso.DXCCPrefix = "K";
    qso.QSLSentAdv = "F";
    // The key returned for the saved contact is what selects its row in the grid further down.
    const qint64 key = SaveShown(qso);

    // The window opened without a call, its pictures taken from the cache only.
    callbook_->FindCallsignininternet.trigger();
    TfmFindCallsignInInternet* found = callbook_->Window();
    ASSERT_NE(found, nullptr);
    // With loading switched off the picture can only come from the file written above; this test
    // runs no web server.
    found->cbLoadImage.setChecked(false);
    found->ShowimageinTelnnetclaster.setChecked(true);
    // The picture tab sits among the cluster's pages.
    auto* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    QTabWidget& pages = cluster->TelnetPageControl;
    ASSERT_EQ(callbook_->PictureTabPages(), &pages);
    const int tab = pages.indexOf(callbook_->TabSheetImage);
    EXPECT_EQ(tab, pages.indexOf(&cluster->TabSheet6) + 1);
    EXPECT_TRUE(pages.isTabVisible(tab));

    // Closed with the tab on, the window only hides.
    found->close();
    EXPECT_FALSE(found->isVisible());
    ASSERT_EQ(callbook_->Window(), found);
    // The tab takes the picture of the call in hand: none entered, so the log row's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found->PictureBusy(); }, 20000));

    ASSERT_TRUE(window_->DBGrid1->GoToKey(key));
    // Names the grid row as the source of the look-up and calls the timer's handler directly,
    // instead of waiting for the timer to fire after a real selection.
    window_->FLookupSource = NewQsoEntryState::LookupSourceGridRow;
    window_->FinMapTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found->PictureBusy() && found->PictureOnDisplay() == "K1ABC"; },
                                20000));
    EXPECT_TRUE(found->PictureOnTab());
    EXPECT_FALSE(callbook_->PictureTabImage->pixmap().isNull());
    EXPECT_TRUE(pages.isTabVisible(tab));

    // Opening the picture page puts the shown window away.
    found->show();
    pages.setCurrentIndex(tab);
    EXPECT_FALSE(found->isVisible());
    EXPECT_TRUE(found->PictureOnTab());

    // Switched off, the picture goes back into the window and the tab away.
    callbook_->FindCallsignininternet.trigger();
    found->ShowimageinTelnnetclaster.setChecked(false);
    EXPECT_FALSE(pages.isTabVisible(tab));
    // The default passed is the opposite of what is expected, so a value that was not stored fails
    // the check.
    EXPECT_FALSE(
        window_->FormStorage1().ReadValue("TfmEditNewQso", "ShowimageinTelnnetclaster", true).toBool());
}

// The table is keyed by the DXCC number as text. A missing key would give an empty string and fail
// the comparison, and "0" must not be a key, so that number gets no prefix.
TEST_F(CallbooksBeyondLogTest, HamQthCountriesGetTheirPrefixFromTheCountryTable) {
    const QHash<QString, QString> prefixes = callbook_->SearchSettings().ArrlPrefixOfDxcc;
    EXPECT_EQ(prefixes.value("503"), "OK");
    EXPECT_EQ(prefixes.value("291"), "K");
    EXPECT_EQ(prefixes.value("230"), "DL");
    EXPECT_FALSE(prefixes.contains("0"));
}
