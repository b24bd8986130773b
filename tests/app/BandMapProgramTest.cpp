// The band map in the running program: reached from the spot grid's menu and
// the cluster panel's "Spot master" page, drawn from the telnet spots,
// tuning the rig on a rigctld with a double-click and its band buttons, and
// following the rig's band except for a second after a button.
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "app/BandMapCommands.h"
#include "app/ClusterSpotCommands.h"
#include "app/GlobalSetupCommands.h"
#include "app/NewQsoPanel.h"
#include "app/TfmGlobalSetup.h"
#include "cluster/bandmap/TfmBandMaster.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "widgets/FormStorage.h"

#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture for driving the band map through the started program. Commands() and Cluster() look
// their objects up below the main window and dereference the result at once, so a test has to call
// StartProgram or StartProgramWithRigOnline before using either.
class BandMapProgramTest : public ProgramFixture {
protected:
    // Builds a cluster line by column: the frequency ends at column 24, the call starts at offset
    // 26, the remark at 39 and the UTC time at 70. For "14025.3" the head is padded to 24 - 7 = 17
    // characters, so the seven digits end at 24. The time is taken from the clock at the moment of
    // the call, so the spot arrives as a fresh one.
    static QString NodeSpot(const QString& freq, const QString& call) {
        QString line = QStringLiteral("DX de SP5XYZ:");
        line = line.leftJustified(24 - freq.size(), QLatin1Char(' ')) + freq;
        line = line.leftJustified(26, QLatin1Char(' ')) + call;
        line = line.leftJustified(39, QLatin1Char(' ')) + QStringLiteral("CQ");
        return line.leftJustified(70, QLatin1Char(' ')) +
               QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")) + QLatin1Char('Z');
    }

    // Sends the move straight to the widget with no button held, so the real pointer stays where
    // it is and the handler has run when this returns.
    static void Hover(QWidget& image, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), image.mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&image, &move);
    }

    // Turns a label's place in the scrolled map into widget coordinates: the scroll offset is
    // subtracted from YTop, and 5 and 60 pixels lead inside the label, to the right of the scale.
    // A slot without a label gives the point (0, 0), so wait for the labels before calling this.
    static QPoint LabelPoint(const TfmBandMaster& map, SpotSlotStore::Address slot) {
        for (const BandMapLabel& label : map.Labels()) {
            if (label.Slot == slot)
                return {BandMapView::Scale + 60, label.YTop + 5 - map.View().ScrollOffset()};
        }
        return {};
    }

    BandMapCommands& Commands() { return *window_->findChild<BandMapCommands*>(); }
    TelnetPanel2& Cluster() { return *window_->findChild<TelnetPanel2*>(); }
};

TEST_F(BandMapProgramTest, TheSpotGridMenuItemMovesTheMapBetweenItsWindowAndThePage) {
    StartProgram();
    ASSERT_NE(window_->findChild<BandMapCommands*>(), nullptr);
    TfmBandMaster& map = Commands().BandMap();
    QTabWidget& pages = Cluster().TelnetPageControl;
    // indexOf gives -1 for a widget that is not a page, which the next check catches before the
    // index is used.
    const int page = pages.indexOf(Commands().TabSheetBandMaster());
    ASSERT_GE(page, 0);
    EXPECT_EQ(pages.tabText(page), "Spot master");
    EXPECT_TRUE(pages.isTabVisible(page));
    // Panel4 holds the map's contents and has one parent at a time. Its ancestor therefore tells
    // whether the map is docked on the page or in its own window.
    EXPECT_TRUE(Commands().TabSheetBandMaster()->isAncestorOf(&map.Panel4));
    EXPECT_FALSE(map.isVisible());

    TelnetSpotGrid& grid = *program_->ClusterSpots()->Spots().Grid();
    // An action can be listed in a menu without being its child, so a failed child search is
    // followed by a walk through the menu's own actions.
    QAction* item =
        grid.TelnetPMenu.findChild<QAction*>(QStringLiteral("ShowBandMaster1"), Qt::FindDirectChildrenOnly);
    if (!item) {
        for (QAction* action : grid.TelnetPMenu.actions())
            if (action->objectName() == QLatin1String("ShowBandMaster1"))
                item = action;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Show \"Telnet Spot master\"");
    item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map, kEventWaitMs));
    EXPECT_EQ(map.windowTitle(), "Telnet Spot Master");
    EXPECT_TRUE(map.isAncestorOf(&map.Panel4));
    EXPECT_FALSE(pages.isTabVisible(page));
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "ifShowBandMaster", false).toBool());

    // The close box docks it back onto the page.
    map.close();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(pages.isTabVisible(page));
    EXPECT_TRUE(Commands().TabSheetBandMaster()->isAncestorOf(&map.Panel4));
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "ifShowBandMaster", false).toBool())
        << "the stored choice is the menu item's";

    // The start-up choice "Telnet Spot Master" of the global setup shows it at once.
    TfmGlobalSetup& setup = window_->findChild<GlobalSetupCommands*>()->Setup();
    // The map is docked again at this point, so the checks below can only pass if accepting the
    // setup opens it.
    setup.Box("ifShowBandMaster")->setChecked(true);
    setup.done(QDialog::Accepted);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(map.isVisible());
    EXPECT_FALSE(pages.isTabVisible(page));
}

// Runs in one chain: each wait settles the state that the next step starts from, from the rig's
// band through the spots to the contact saved at the end.
TEST_F(BandMapProgramTest, DoubleClickAndBandButtonsTuneTheRigAndTheMapKeepsTheChosenBand) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StartProgramWithRigOnline(server.Address());
    RigX& rig = Rig1();
    TfmOmniRig& rigPanel = program_->Station()->Panel();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    rigPanel.SetRigMode(QStringLiteral("CW_U"));
    // Going to 7 MHz first and to 14 MHz after it makes the map change twice, to band 3 and then
    // to band 5, so neither result can be a start value left in place.
    rigPanel.SetRigFrequency(OmniRigParam::FREQ, 7010000);
    TfmBandMaster& map = Commands().BandMap();
    // The rig's band selects the map's band.
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.CurrentBand() == 3; }, 10000));
    rigPanel.SetRigFrequency(OmniRigParam::FREQ, 14010000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.CurrentBand() == 5; }, 10000));
    // The map can change band before the program's last rig frequency has caught up, so that is
    // waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_->LastRigFrequency == 14010000; }, 10000));

    Cluster().TelnetPageControl.setCurrentWidget(Commands().TabSheetBandMaster());
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.Image.isVisible(); }, kEventWaitMs));
    program_->ClusterSpots()->Spots().LoadToTelnetDxClaster(
        {NodeSpot(QStringLiteral("14025.3"), QStringLiteral("JA1ABC")),
         NodeSpot(QStringLiteral("14031.0"), QStringLiteral("DL2XYZ"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.Labels().size() == 2; }, kEventWaitMs));
    EXPECT_TRUE(map.Highlighted(5)) << "a new country spotted on 14";

    // Pointing at the spot shows its country in the info panel.
    const QPoint ja = LabelPoint(map, {14025, 3});
    Hover(map.Image, ja);
    EXPECT_TRUE(map.Image.toolTip().startsWith("14.025.3 MHz"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.mDxPrefix.text() == "JA"; }, kEventWaitMs));

    QTest::mouseDClick(&map.Image, Qt::LeftButton, {}, ja);
    QTest::mouseRelease(&map.Image, Qt::LeftButton, {}, ja);
    EXPECT_EQ(panel.Calling.text(), "JA1ABC");
    // The spot's 14025.3 kHz becomes 14025300 Hz at the rig.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14025300; }, 10000));

    // The "7" button: the rig goes to the band's stored frequency; the rig's
    // 14 MHz reports of the next second do not switch the map back.
    const int memory = rigPanel.Memories().Memory(3);
    ASSERT_EQ(memory / 1000000, 7);
    // Buttons count from 0 and bands from 1, so BandButtons[2] is band 3.
    QTest::mouseClick(map.BandButtons[2], Qt::LeftButton);
    EXPECT_EQ(map.CurrentBand(), 3);
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "SpotCurrentBand", 0).toInt(), 3);
    // Raised by hand right after the click, so the check does not depend on when the next real
    // report comes in.
    emit rigPanel.RigStateChanged();
    EXPECT_EQ(map.CurrentBand(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == memory; }, 10000));
    EXPECT_EQ(map.CurrentBand(), 3);

    // A mark of the entered call; saving the contact takes it away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_->LastRigFrequency == memory; }, 10000));
    panel.Calling.setText(QStringLiteral("DL1ABC"));
    map.AddSpot1.trigger();
    // The store is asked in kHz. Dividing by 1000.0 instead of 1000 keeps the tenths that are part
    // of the slot address; At gives null for an empty slot.
    ASSERT_NE(
        program_->ClusterSpots()->Spots().Store().Slots().At(*SpotSlotStore::AddressOf(memory / 1000.0)),
        nullptr);
    panel.SaveQsoExecute();
    EXPECT_EQ(
        program_->ClusterSpots()->Spots().Store().Slots().At(*SpotSlotStore::AddressOf(memory / 1000.0)),
        nullptr);
}

} // namespace
