// The spot under the mouse, in the telnet and the web spot grid, becomes the
// call the award statistics stand for while no call is entered; an entered
// call keeps them.
#include "ClusterSpotLines.h"
#include "ProgramFixture.h"
#include "app/AwardStatisticCommands.h"
#include "app/ClusterSpotCommands.h"
#include "app/NewQsoPanel.h"
#include "app/WebClusterCommands.h"
#include "app/MainWindowArranger.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/TfmNewQSOawardsstatisticN.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Feeds spots to the telnet and web grids, moves or clicks the mouse over them, and checks which
// call the award statistics, the info panel and the map then show. A picked spot is handled with a
// delay through FinMapTimer, so results are awaited, and a test that expects no change first makes
// sure the timer has started and run out. Prepare supplies the award data and the statistics
// window; the map tests need only a started program. Hovering needs the grid on the screen, so its
// page is brought up first.
class SpotLookupProgramTest : public ProgramFixture {
protected:
    // To be used once Prepare has triggered the command that opens the statistics window.
    TfmNewQSOawardsstatisticN& Statistic() const {
        return *window_->findChild<AwardStatisticCommands*>()->Window();
    }

    // A CQ-zone award, zone 25 (Japan) worked on 20 m CW, the statistics window open.
    void Prepare() {
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        const SqlExecutor& awards = adm_->AwardsWorkQuery();
        // Award 9 counts the CQZone field, and the Diplom rows below give it two zones, 25 and 29.
        // The result lines checked later end in the award and the zone, as in "9,25".
        awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, UseLog) "
                    "VALUES (9, 'Zones', 'CQZone', 'OTHER', -1, 1)");
        awards.Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (9, '25', 'Japan')");
        awards.Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (9, '29', 'West Australia')");
        // The one contact in the log: it makes zone 25 worked on band 14 in CW and leaves zone 29
        // unworked.
        QsoRecord qso;
        qso.CallSign = "JA1XX";
        qso.QSODate = QDate(2024, 5, 1);
        qso.QSOTime = "10:00";
        qso.QSOBand = "14";
        qso.DigiBand = 14;
        qso.QSOMode = "CW";
        qso.DXCCPrefix = "JA";
        qso.MainPrefix = "JA";
        qso.CQZone = "25";
        SaveShown(qso);
        // Opened after the award and the contact are stored, so both are there when the window
        // first appears.
        window_->findChild<AwardStatisticCommands*>()->NewQSOawardsstatistic.trigger();
        ASSERT_TRUE(Statistic().isVisible());
    }

    // The cluster panel's "DX" page with the telnet spot grid on the screen.
    TelnetPanel2* ShowSpotPage() {
        // Null when the window has no cluster panel, which the callers assert.
        auto* cluster = window_->findChild<TelnetPanel2*>();
        if (!cluster)
            return nullptr;
        cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
        const TelnetSpotGrid& grid = *program_->ClusterSpots()->Spots().Grid();
        // A fatal assertion needs a function returning void, so a grid that stays hidden is only
        // recorded here and the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&grid] { return grid.TelnetdxGrid.isVisible(); }, kEventWaitMs));
        return cluster;
    }

    // The mouse passing over a grid, as the window system reports it.
    static void MoveTo(QTableView& grid, const QModelIndex& shown) {
        // visualRect is in viewport coordinates, so the event is sent to the viewport and not to
        // the grid itself. No button is held, which makes it a hover, and sendEvent delivers it
        // before returning.
        const QPoint at = grid.visualRect(shown).center();
        QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }

    // Finds the row whose cell text equals the call exactly and gives an invalid index if there is
    // none. The tests look the cell up just before using it, since new spots can move the rows.
    static QModelIndex CallCell(const QAbstractItemModel& shown, int column, const QString& call) {
        for (int row = 0; row < shown.rowCount(); ++row) {
            const QModelIndex cell = shown.index(row, column);
            if (cell.data().toString() == call)
                return cell;
        }
        return {};
    }

    // A telnet line from a fixed spotter, for tests in which only frequency and DX call matter.
    static QString Line(const QString& freq, const QString& call) {
        return NodeSpotLine(QStringLiteral("SP5XYZ"), freq, call);
    }
    static QString WebLine(const QString& dx, const QString& freq) { return WebSpotPageLine(dx, freq); }
};

TEST_F(SpotLookupProgramTest, TheHoveredSpotsCallStandsInTheStatisticsUntilACallIsEntered) {
    Prepare();
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    // The newest spot becomes the grid's current row and stands in the statistics.
    spots.LoadToTelnetDxClaster({Line("14025.5", "JA1ABC"), Line("14030.0", "ZL1ABC")});
    QTRY_VERIFY(Statistic().windowTitle().contains("ZL1ABC"));
    // ZL1ABC is outside zone 25, so the line is absent now and its later appearance can be put
    // down to the hovered JA1ABC.
    EXPECT_FALSE(Statistic().ResultLines().contains("[1,9,25]"));
    ASSERT_NE(ShowSpotPage(), nullptr);

    MoveTo(grid.TelnetdxGrid, CallCell(*grid.TelnetdxGrid.model(), TelnetSpotModel::ColDX, "JA1ABC"));
    // The title joins call, mode and band; band 14 follows from the spot's frequency, 14025.5.
    QTRY_COMPARE(Statistic().windowTitle(), QStringLiteral(" - JA1ABC - CW - 14"));
    // The result lines can come later than the title, so they get a wait of their own.
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[1,9,25]"), 10000);
    // Only the first five letters count; whatever the panel writes after the country is left open.
    EXPECT_EQ(window_->NewQSOPanel->Territory.text().left(5), "Japan") << "the info panel shows it too";

    // An entered call owns the statistics; hovering spots does not take them away.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    // Band and mode are set before the call is typed, so the statistics for VK6ABC are asked for
    // 14 and CW.
    panel.Band.setCurrentText("14");
    panel.Mode.setCurrentText("CW");
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "VK6ABC");
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().windowTitle().contains("VK6ABC"), 10000);
    // VK6ABC counts for zone 29, the award's second entry.
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[1,9,29]"), 10000);
    MoveTo(grid.TelnetdxGrid, CallCell(*grid.TelnetdxGrid.model(), TelnetSpotModel::ColDX, "ZL1ABC"));
    // Without this check the test would also pass if the hover had never been noticed, since the
    // title is expected to stay the same.
    ASSERT_TRUE(window_->FinMapTimer.isActive()) << "the hovered spot is picked";
    // Once the timer has stopped, the pick has had its chance to replace the entered call.
    QTRY_VERIFY(!window_->FinMapTimer.isActive());
    EXPECT_TRUE(Statistic().windowTitle().contains("VK6ABC"));
    EXPECT_TRUE(Statistic().ResultLines().contains("[1,9,29]"));
}

TEST_F(SpotLookupProgramTest, TheHoveredWebSpotStandsInTheStatisticsToo) {
    Prepare();
    auto* web = window_->findChild<WebClusterCommands*>();
    ASSERT_NE(web, nullptr);
    // The spots go through the file that LoadWebSpots reads. It is closed before loading so that
    // the buffered lines are on disk, and ShowWebSpots then puts them into the grid.
    QFile file(web->SpotFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((WebLine("ZL2XYZ", "14012.0") + WebLine("JA2XYZ", "14031.2")).toUtf8());
    file.close();
    web->LoadWebSpots();
    web->ShowWebSpots();
    QTableView& grid = *web->DxGrid;
    // The web page has to be in front before the mouse moves, as the cell's position is taken from
    // the visible grid.
    window_->PageControl1->setCurrentWidget(web->DxClacter);
    QTRY_VERIFY(grid.isVisible());
    const QModelIndex ja = CallCell(*grid.model(), WebSpotModel::ColDx, "JA2XYZ");
    ASSERT_TRUE(ja.isValid());
    MoveTo(grid, ja);
    // Only the start of the title is compared; 14031.2 gives band 14.
    QTRY_VERIFY(Statistic().windowTitle().startsWith(" - JA2XYZ - CW - 14"));
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[1,9,25]"), 10000);
}

TEST_F(SpotLookupProgramTest, ThePickedSpotsSpotterIsTheMapsSecondStation) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    WorldMapWidget& globe = *window_->Arranger().Map().Globe;
    // The expected position comes from the program's own territory look-up for the call, so the
    // test holds no fixed coordinates that a change of the tables would break.
    const auto positionOf = [this](const QString& call) {
        TFindTerritory territory;
        EXPECT_TRUE(adm_->FindTerritory(call, QDate::currentDate(), territory)) << call.toStdString();
        return GeoPosition{territory.Latitude, territory.Longitude};
    };
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    // The newest spot becomes the grid's current row: its DX and its spotter go on the map.
    spots.LoadToTelnetDxClaster({NodeSpotLine("DL1ABC-#", "14025.5", "JA1ABC"),
                                 NodeSpotLine("SP5XYZ", "14030.0", "ZL1ABC")});
    QTRY_COMPARE(globe.DxLabel(), QStringLiteral("ZL1ABC"));
    // Read without a wait: when the DX label has changed, the spotter must be on the map too.
    EXPECT_EQ(globe.SecondLabel(), "SP5XYZ");
    // Fatal, because the next line dereferences the optional position.
    ASSERT_TRUE(globe.Second().has_value());
    EXPECT_EQ(*globe.Second(), positionOf("SP5XYZ"));

    // The spot under the mouse: its spotter without the node's suffix.
    ASSERT_NE(ShowSpotPage(), nullptr);
    MoveTo(grid.TelnetdxGrid, CallCell(*grid.TelnetdxGrid.model(), TelnetSpotModel::ColDX, "JA1ABC"));
    QTRY_COMPARE(globe.DxLabel(), QStringLiteral("JA1ABC"));
    // The spot line named the spotter as "DL1ABC-#"; the label and the position are those of
    // DL1ABC.
    EXPECT_EQ(globe.SecondLabel(), "DL1ABC");
    ASSERT_TRUE(globe.Second().has_value());
    EXPECT_EQ(*globe.Second(), positionOf("DL1ABC"));

    // An entered call has no spotter.
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "VK6ABC");
    QTRY_COMPARE_WITH_TIMEOUT(globe.DxLabel(), QStringLiteral("VK6ABC"), 10000);
    // The second station is removed, not left over from the spot picked before.
    EXPECT_FALSE(globe.Second().has_value());
    EXPECT_TRUE(globe.SecondLabel().isEmpty());
}

TEST_F(SpotLookupProgramTest, WithoutStatisticOnlyAClickOnTheTelnetGridPicksItsSpot) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    WorldMapWidget& globe = *window_->Arranger().Map().Globe;
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    TelnetPanel2* cluster = ShowSpotPage();
    ASSERT_NE(cluster, nullptr);
    // The click below toggles the box, so it turns the option off only if it was on to begin with.
    ASSERT_TRUE(cluster->cbTelnet_Statistic.isChecked());
    cluster->cbTelnet_Statistic.click();

    spots.LoadToTelnetDxClaster({Line("14025.5", "JA1ABC"), Line("14030.0", "ZL1ABC")});
    EXPECT_FALSE(window_->FinMapTimer.isActive()) << "a batch picks nothing";
    // Nothing is expected to happen, so there is no condition to wait for; events are processed
    // for a fixed time and the map must still be empty.
    QTest::qWait(300);
    EXPECT_TRUE(globe.DxLabel().isEmpty());
    const QModelIndex ja = CallCell(*grid.TelnetdxGrid.model(), TelnetSpotModel::ColDX, "JA1ABC");
    ASSERT_TRUE(ja.isValid());
    // A real press and release in the viewport; with the option off, this is what picks the spot.
    QTest::mouseClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, grid.TelnetdxGrid.visualRect(ja).center());
    QTRY_COMPARE(globe.DxLabel(), QStringLiteral("JA1ABC"));
    // The default passed here is true, so false can only come from a value stored by the click on
    // the box.
    EXPECT_EQ(window_->FormStorage1()
                  .ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("cbTelnet_Statistic_Checked"), true)
                  .toBool(),
              false);
}

} // namespace
