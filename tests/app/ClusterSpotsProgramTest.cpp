// Telnet spots in the running program: spot lines fed to the store appear in
// the cluster page's grid coloured by what the log has worked; a double-click
// puts the call into the entry and tunes the rig on a rigctld; saving the
// contact takes the call out of the grid and off the band map.
#include "ClusterSpotLines.h"
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "app/ClusterSpotCommands.h"
#include "app/NewQsoPanel.h"
#include "app/WebClusterCommands.h"
#include "app/WindowColors.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "lookup/web/WebClusterPage.h"
#include "station/StationModule.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigSettings.h"
#include "widgets/FormStorage.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/GridGroupPanel.h"
#include "widgets/SourceIndex.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <QFile>
#include <QMouseEvent>

#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Every test starts the program itself, with or without a rig server, so a test can set things up
// before the start or stop and start again. The class adds only line builders and a way to find a
// spot's cell.
class ClusterSpotsProgramTest : public ProgramFixture {
protected:
    static QString Line(const QString& spotter, const QString& freq, const QString& call) {
        return NodeSpotLine(spotter, freq, call);
    }
    static QString WebLine(const QString& dx, const QString& freq) { return WebSpotPageLine(dx, freq); }

    // Searches the model the view shows, not the spot store, so the index found fits the view's
    // current sorting and grouping and can go straight to visualRect or StyleOf. The first row
    // with the call wins.
    QModelIndex CallCell(TelnetSpotGrid& grid, const QString& call) {
        const QAbstractItemModel& shown = *grid.TelnetdxGrid.model();
        for (int row = 0; row < shown.rowCount(); ++row) {
            const QModelIndex cell = shown.index(row, TelnetSpotModel::ColDX);
            if (cell.data().toString() == call)
                return cell;
        }
        // An invalid index means that no shown row has the call. Tests rely on this to prove that
        // a spot has left the grid.
        return {};
    }
};

TEST_F(ClusterSpotsProgramTest, SpotsAreColouredHandedOverAndTakenOutBySavedContact) {
    RigctldServer server;
    // The server must be listening before the program starts, because its address is handed to the
    // start-up call.
    ASSERT_TRUE(server.Start());
    StartProgramWithRigOnline(server.Address());
    RigX& rig = Rig1();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    TfmOmniRig& rigPanel = program_->Station()->Panel();

    // Germany worked on 20 m CW a moment ago.
    rigPanel.SetRigMode(QStringLiteral("CW_U"));
    // The rig takes hertz while the entry shows dotted megahertz: 14010000 becomes 14.010.00, that
    // is 14 MHz, 010 kHz and 00 tens of hertz.
    rigPanel.SetRigFrequency(OmniRigParam::FREQ, 14010000);
    // The rig's state reaches the entry by way of the server, hence with a delay. Saving before
    // both the frequency and the mode have arrived could log the contact on another band or in
    // another mode, and the colour checks below would lose their basis.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Band.currentText() == "14.010.00"; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Mode.currentText() == "CW"; }, 10000));
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "DL1ABC");
    panel.SaveQsoExecute();
    // The entry must be empty again for what follows, since the info panel tells of the newest
    // spot only while no call is entered.
    ASSERT_TRUE(panel.Calling.text().isEmpty());

    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    // With DL1ABC in the log, the three calls cover three states: DL2XYZ is a new call in a worked
    // country, JA1ABC is a new country, and DL1ABC is already worked. The last line of the batch
    // counts as the newest spot.
    spots.LoadToTelnetDxClaster(
        {Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.0"), QStringLiteral("DL2XYZ")),
         Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC")),
         Line(QStringLiteral("W3LPL-#"), QStringLiteral("14027.0"), QStringLiteral("DL1ABC"))});
    ASSERT_EQ(grid.Proxy().rowCount(), 3);
    // The newest spot is current, and with no call entered the info panel tells of it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.mDxPrefix.text() == "DL"; }, kEventWaitMs));
    // The country shown in the info panel must come from the spot alone. The call itself must not
    // slip into the entry before the operator picks it.
    EXPECT_TRUE(panel.Calling.text().isEmpty());
    const SpotColors& colors = grid.Delegate().Colors();
    // Looks the cell up anew on each call, so the same helper still works after rows have been
    // removed or added further down.
    const auto style = [&](const QString& call) { return grid.Delegate().StyleOf(CallCell(grid, call)); };
    EXPECT_EQ(style(QStringLiteral("JA1ABC")).Text, colors.NewCountry);
    EXPECT_TRUE(style(QStringLiteral("JA1ABC")).Bold);
    EXPECT_EQ(style(QStringLiteral("DL2XYZ")).Text, colors.NewCall); // the country is worked, the call is not
    EXPECT_EQ(style(QStringLiteral("DL1ABC")).Text, colors.GridFont);
    EXPECT_TRUE(style(QStringLiteral("DL1ABC")).Underline); // worked less than a day ago

    // The cluster panel's "DX" page is where the operator double-clicks the spot.
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    ASSERT_TRUE(cluster->TabSheet6.isAncestorOf(&grid));
    // The grid is on a tab page, so that page has to be brought to the front before the grid
    // becomes visible and its cells can be clicked.
    cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.TelnetdxGrid.isVisible(); }, kEventWaitMs));
    const QModelIndex ja = CallCell(grid, QStringLiteral("JA1ABC"));
    const QRect cell = grid.TelnetdxGrid.visualRect(ja);
    // visualRect gives an empty rectangle for an invalid index, and the clicks would then miss the
    // spot. Stopping here tells that apart from a failed hand-over.
    ASSERT_TRUE(cell.isValid());
    // A Qt item view reports a double-click only if the press before it fell on the same cell, so
    // a single click goes first.
    QTest::mouseClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(panel.Calling.text(), "JA1ABC");
    // The spot's 14025.5 kHz must arrive at the rig as 14025500 Hz. The half kilohertz shows that
    // the fraction is not lost on the way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14025500; }, 10000));
    // The entry has to follow the rig before the contact is saved, as the band map check below
    // looks for the call at the spot's frequency, not at the 14.010 of the first contact.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Band.currentText() == "14.025.50"; }, 10000));

    panel.SaveQsoExecute();
    // DL1ABC was also worked but stays in the grid, because it was spotted after its contact had
    // been saved. Only the call being saved is taken out, so three rows become two.
    EXPECT_FALSE(CallCell(grid, QStringLiteral("JA1ABC")).isValid());
    EXPECT_EQ(grid.Proxy().rowCount(), 2);
    // The band map forgets the call around the frequency it was worked on.
    EXPECT_EQ(spots.Store().Slots().At({14025, 5}), nullptr);

    // Spotted again, the call shows the contact just logged.
    spots.LoadToTelnetDxClaster(
        {Line(QStringLiteral("DL1AAA"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC"))});
    // Without this check a missing row would pass an invalid index to the delegate, and the style
    // checks below would say nothing about the spot.
    ASSERT_TRUE(CallCell(grid, QStringLiteral("JA1ABC")).isValid());
    // The same call was bold and in the new-country colour before the contact. Now it must look as
    // DL1ABC did above: underlined and in the plain grid colour.
    EXPECT_TRUE(style(QStringLiteral("JA1ABC")).Underline);
    EXPECT_EQ(style(QStringLiteral("JA1ABC")).Text, colors.GridFont);
}

// The web cluster's grid judges its spots as the telnet grid does and hands
// a double-clicked one to the entry and the rig.
TEST_F(ClusterSpotsProgramTest, AWebSpotIsColouredAndHandedOverToo) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    StartProgramWithRigOnline(server.Address());
    RigX& rig = Rig1();
    auto* web = window_->findChild<WebClusterCommands*>();
    ASSERT_NE(web, nullptr);
    const auto line = &ClusterSpotsProgramTest::WebLine;
    // Web spots are read from a file, so the test writes that file itself and needs no web server.
    // One line lies on 20 m and the other at 15000.0, outside the bands.
    QFile file(web->SpotFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((line(QStringLiteral("JA2XYZ"), QStringLiteral("14031.2")) +
                line(QStringLiteral("OFFBAND"), QStringLiteral("15000.0")))
                   .toUtf8());
    // Closing flushes the buffered lines to disk. Without it the load that follows could find an
    // empty or partial file.
    file.close();
    web->LoadWebSpots();
    web->ShowWebSpots();
    QTableView& grid = *web->DxGrid;
    ASSERT_EQ(grid.model()->rowCount(), 1) << "a spot on no band of the cluster is not shown";
    // Only one row was shown, so row 0 is the spot at 14031.2. The index stays usable for the
    // clicks below because nothing reloads the grid in between.
    const QModelIndex ja = grid.model()->index(0, WebSpotModel::ColDx);
    EXPECT_EQ(ja.data().toString(), "JA2XYZ");
    // No contact is saved in this test, so the Japanese call stands for a country not yet worked,
    // and the status column says so with "DXCC".
    EXPECT_EQ(grid.model()->index(0, WebSpotModel::ColDXCC).data().toString(), "DXCC");

    // As with the telnet grid, the page must be in front and the grid visible before a click can
    // land on a cell.
    window_->PageControl1->setCurrentWidget(web->DxClacter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.isVisible(); }, kEventWaitMs));
    const QRect cell = grid.visualRect(ja);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "JA2XYZ");
    // 14031.2 kHz is 14031200 Hz. The call is in the entry at once, but the rig is tuned through
    // the server, so only the frequency needs a wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14031200; }, 10000));
}

} // namespace

// Switches the item off once and checks three things: the item's own tick, the style the delegate
// gives from then on, and the value stored for the next start.
TEST_F(ClusterSpotsProgramTest, TheStatusColourItemTurnsTheCallColoursOffAndIsKept) {
    StartProgram();
    ASSERT_NE(window_->QSLInfoPopupMenu, nullptr);
    // The item is found by its text, so a changed caption ends the test at the null check below
    // instead of crashing at the first use of the pointer.
    QAction* item = nullptr;
    for (QAction* action : window_->QSLInfoPopupMenu->actions()) {
        if (action->text() == QStringLiteral("Show the color of the status of the call sign"))
            item = action;
    }
    ASSERT_NE(item, nullptr);
    // The item has to start out ticked. Otherwise the trigger below would switch the colours on,
    // and the test would check the opposite of what it means to.
    ASSERT_TRUE(item->isChecked());
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC"))});
    // The style is worked out afresh on every call, so the values before and after the trigger can
    // be compared without loading the spot again.
    const auto style = [&] { return grid.Delegate().StyleOf(CallCell(grid, QStringLiteral("JA1ABC"))); };
    const SpotColors& colors = grid.Delegate().Colors();
    // The starting point: the colour is in use before the switch, so the plain colour afterwards
    // must be the work of the menu item.
    EXPECT_EQ(style().Text, colors.NewCountry);

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    // Only the colour gives way to the grid's own. The row is not repainted or reloaded first, so
    // the delegate must take the new setting when it is next asked.
    EXPECT_EQ(style().Text, colors.GridFont);
    EXPECT_TRUE(style().Bold) << "a call not worked stays bold";
    // The fallback passed here is true, so a value that was never written would read as true and
    // fail. Only a stored false passes.
    EXPECT_FALSE(window_->FormStorage1()
                     .ReadValue(QStringLiteral("TfmEditNewQso"),
                                QStringLiteral("Showthecolorofthestatusofthecallsign1_Checked"), true)
                     .toBool());
}

// Checks both ways of the hint: it appears over a spot and is cleared again once the mouse leaves
// the last row.
TEST_F(ClusterSpotsProgramTest, AHoveredSpotTellsItsCountryAndContinent) {
    StartProgram();
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC"))});
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.TelnetdxGrid.isVisible(); }, kEventWaitMs));
    // Mouse events of an item view go to its viewport, and the hint is set there too, so both the
    // events and the check use the viewport and not the grid.
    QWidget* viewport = grid.TelnetdxGrid.viewport();
    const QRect cell = grid.TelnetdxGrid.visualRect(CallCell(grid, QStringLiteral("JA1ABC")));
    ASSERT_TRUE(cell.isValid());
    // The mouse passing over the viewport, as the window system reports it.
    const auto moveTo = [viewport](QPoint at) {
        // The event is built by hand with no button pressed and carries both the local and the
        // global position. The real pointer plays no part, so the result does not depend on where
        // it happens to be.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    };
    // The expected text begins with a line break, which is part of the hint. It holds the country
    // with its region, then the continent.
    moveTo(cell.center());
    EXPECT_EQ(viewport->toolTip(), QStringLiteral("\nJapan (Kanto), AS"));
    // Just below the only spot's row, whatever height the layout gives the grid.
    moveTo(QPoint(cell.center().x(), cell.bottom() + 2));
    // The hint must be emptied, not just left unchanged; otherwise the free area below the rows
    // would go on telling of Japan.
    EXPECT_TRUE(viewport->toolTip().isEmpty()) << "no spot under the mouse";
}

// Changes a width, a position and a hidden state, because each of them could be lost on its own
// between two runs.
TEST_F(ClusterSpotsProgramTest, TheSpotGridKeepsItsColumnsForTheNextRun) {
    StartProgram();
    QHeaderView* header = program_->ClusterSpots()->Spots().Grid()->TelnetdxGrid.horizontalHeader();
    header->resizeSection(TelnetSpotModel::ColDX, 173);
    // moveSection counts in shown positions while the column constants are logical ones, so the
    // present position of the spotter column is looked up first.
    header->moveSection(header->visualIndex(TelnetSpotModel::ColSpotter), 0);
    header->setSectionHidden(TelnetSpotModel::ColBandname, false);
    // Stopping the program ends the first run, and what the second one shows can then come only
    // from stored settings.
    StopProgram();

    StartProgram();
    // The grid of the first run is gone with its program, so the old header pointer must not be
    // used again.
    header = program_->ClusterSpots()->Spots().Grid()->TelnetdxGrid.horizontalHeader();
    EXPECT_EQ(header->sectionSize(TelnetSpotModel::ColDX), 173);
    EXPECT_EQ(header->logicalIndex(0), TelnetSpotModel::ColSpotter);
    EXPECT_FALSE(header->isSectionHidden(TelnetSpotModel::ColBandname));
    // This column was never touched. It must still be hidden, which shows that restoring the
    // layout does not simply reveal every column.
    EXPECT_TRUE(header->isSectionHidden(TelnetSpotModel::ColID));
}

TEST_F(ClusterSpotsProgramTest, ColumnsCustomizingEmptiesTheClusterWindowAndOpensTheColumnList) {
    StartProgram();
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC"))});
    // One row has to be there first, or the zero after the trigger would prove nothing. The node
    // text below serves the same purpose for the memo.
    ASSERT_EQ(grid.Proxy().rowCount(), 1);
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->TelnetMemo.setPlainText(QStringLiteral("node text"));
    // The action is triggered directly below, so this makes sure that the operator can reach it
    // from the grid's menu as well.
    ASSERT_TRUE(grid.TelnetPMenu.actions().contains(&grid.ColumnsCustomizing4));
    grid.ColumnsCustomizing4.trigger();
    EXPECT_EQ(grid.Proxy().rowCount(), 0);
    EXPECT_TRUE(cluster->TelnetMemo.toPlainText().isEmpty());
    // The dialog is a child of the main window and stays open after the trigger returns, so it can
    // be found and examined right away.
    auto* dialog = window_->findChild<GridColumnsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The list must offer each column of the model, hidden ones included, since this is where a
    // hidden column can be brought back.
    EXPECT_EQ(dialog->Columns().count(), grid.TelnetdxGrid.model()->columnCount());
}

namespace {

TEST_F(ClusterSpotsProgramTest, TheGroupButtonGroupsTheDxPageByAPickedColumnAndTheMenuFollowsThePage) {
    StartProgram();
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->cbShowTelnetTableData.setChecked(true);
    // popup() returns at once, unlike exec(), and announces the opening first. Whatever the menu
    // updates on opening is thus done when the two actions are read. Hiding the menu keeps it from
    // staying in the way of the later mouse clicks.
    const auto menuEnabled = [&] {
        grid.TelnetPMenu.popup(QPoint(0, 0));
        const bool enabled = grid.Deletespotter1.isEnabled() && grid.ColumnsCustomizing4.isEnabled();
        grid.TelnetPMenu.hide();
        return enabled;
    };

    cluster->TelnetPageControl.setCurrentIndex(0);
    // The first tab must be another page than the DX page, or the checks for disabled commands
    // would look at the wrong case.
    ASSERT_NE(cluster->TelnetPageControl.currentWidget(), &cluster->TabSheet6);
    EXPECT_FALSE(cluster->TelnetdxGridShowGP.isEnabled());
    EXPECT_FALSE(menuEnabled()) << "the DX page's commands wait for the DX page";

    cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
    EXPECT_TRUE(menuEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.TelnetdxGrid.isVisible(); }, kEventWaitMs));
    // The button was disabled on the other page. A click on a disabled button does nothing, so its
    // state is checked before it is used.
    ASSERT_TRUE(cluster->TelnetdxGridShowGP.isEnabled());
    cluster->TelnetMemo.setPlainText(QStringLiteral("node text"));
    QTest::mouseClick(&cluster->TelnetdxGridShowGP, Qt::LeftButton);
    ASSERT_TRUE(grid.GroupPanel.isVisible());
    EXPECT_TRUE(cluster->TelnetMemo.toPlainText().isEmpty()) << "showing the group panel clears the window";

    // The spots are loaded only now because opening the group panel has just cleared the window.
    // Each one lies on a different band, which makes three groups of one.
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("7010.0"), QStringLiteral("ZL1ABC")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("21010.0"), QStringLiteral("VK2ABC"))});
    ASSERT_EQ(grid.Proxy().rowCount(), 3);
    QComboBox& columns = grid.GroupPanel.GroupColumn;
    const int band = columns.findText(QStringLiteral("Band"));
    ASSERT_GE(band, 0) << "a hidden column can still group";
    columns.setCurrentIndex(band);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. It is emitted by hand so that the pick takes effect.
    emit columns.activated(band);
    EXPECT_FALSE(grid.TelnetdxGrid.isColumnHidden(TelnetSpotModel::ColBandname));
    QStringList bands;
    // This proxy holds only the spots, so its three rows can be read without skipping the header
    // rows that the view puts over the groups.
    for (int row = 0; row < grid.Proxy().rowCount(); ++row)
        bands << grid.Proxy().index(row, TelnetSpotModel::ColBandname).data().toString();
    QStringList sorted = bands;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(bands, sorted);
    EXPECT_EQ(bands.size(), 3);

    // The same button works as a switch: the second click has to put the panel away again.
    QTest::mouseClick(&cluster->TelnetdxGridShowGP, Qt::LeftButton);
    EXPECT_FALSE(grid.GroupPanel.isVisible());
}

TEST_F(ClusterSpotsProgramTest, TheWebGridGroupsByAPickedColumnAndColumnsCustomizingEmptiesIt) {
    StartProgram();
    auto* web = window_->findChild<WebClusterCommands*>();
    ASSERT_NE(web, nullptr);
    const auto line = &ClusterSpotsProgramTest::WebLine;
    QFile file(web->SpotFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The three frequencies are chosen so that the two ways of sorting differ. By text the order
    // would be 14031.2, 21012.0, 7012.0; by value 7012.0 comes first.
    file.write((line(QStringLiteral("JA2XYZ"), QStringLiteral("14031.2")) +
                line(QStringLiteral("ZL2XYZ"), QStringLiteral("7012.0")) +
                line(QStringLiteral("VK2XYZ"), QStringLiteral("21012.0")))
                   .toUtf8());
    file.close();
    web->LoadWebSpots();
    web->ShowWebSpots();
    QTableView& grid = *web->DxGrid;
    ASSERT_EQ(grid.model()->rowCount(), 3);
    window_->PageControl1->setCurrentWidget(web->DxClacter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.isVisible(); }, kEventWaitMs));

    web->ToolButton14.trigger();
    ASSERT_TRUE(web->DxGroupPanel->isVisible());
    web->DxGroupPanel->GroupBy(WebSpotModel::ColFreq);
    // The spots' rows, and the group header rows over them.
    const auto column = [&](int which, bool headers = false) {
        // Each shown row is either a group header or a spot, told apart by a role on its cells.
        // The flag picks one kind, so the order of spots can be checked without the headers
        // between them.
        QStringList values;
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            const QModelIndex cell = grid.model()->index(row, which);
            if (cell.data(GroupRowsProxy::GroupHeaderRole).toBool() == headers)
                values << cell.data().toString();
        }
        return values;
    };
    EXPECT_EQ(column(WebSpotModel::ColDx), QStringList({"ZL2XYZ", "JA2XYZ", "VK2XYZ"}))
        << "frequencies group by value, not by text";
    // Headers keep their text in the first column: the column's title, the value and, in brackets,
    // the number of spots in the group.
    EXPECT_EQ(column(0, true), QStringList({"Freq: 7012.0 (1)", "Freq: 14031.2 (1)", "Freq: 21012.0 (1)"}));
    // A row keeps its own status when the rows move.
    const QModelIndex ja = grid.model()->index(3, WebSpotModel::ColDXCC);
    // Headers and spots alternate, so the rows are header, ZL2XYZ, header, JA2XYZ, and so on. That
    // puts the Japanese spot in row 3.
    ASSERT_EQ(ja.siblingAtColumn(WebSpotModel::ColDx).data().toString(), "JA2XYZ");
    // The shown row 3 is not the spot's row in the list. The index is first led back through the
    // proxies to its source row, and the facts found there must match the status on screen.
    EXPECT_EQ(ja.data(TelnetSpotModel::StatusRole), web->Spots().FactsOf(SourceIndexOf(ja).row())->DXCC);
    web->ShowWebSpots();
    EXPECT_EQ(column(WebSpotModel::ColDx), QStringList({"ZL2XYZ", "JA2XYZ", "VK2XYZ"}))
        << "a new load keeps the grouping";

    web->ColumnsCustomizing3.trigger();
    // The zero covers the headers as well: with no spots left, no empty group may remain.
    EXPECT_EQ(grid.model()->rowCount(), 0);
    auto* dialog = window_->findChild<GridColumnsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    web->ToolButton14.trigger();
    EXPECT_FALSE(web->DxGroupPanel->isVisible());
}


// A call typed and the entry emptied before its look-up ran, then the picked
// spot's country shown in the empty entry: every call a double-click hands over
// afterwards is still analysed, and the info panel follows each.
TEST_F(ClusterSpotsProgramTest, AHandedOverCallIsAnalysedAfterTheEntryWasEmptiedMidLookUp) {
    StartProgram();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    // One letter starts a look-up that runs a little later. Emptying the entry at once, with no
    // wait in between, leaves that look-up pending, which is the state this test needs.
    QTest::keyClicks(&panel.Calling, "D");
    panel.EmptyQSO.trigger(); // before the look-up of "D" was due
    ASSERT_TRUE(panel.Calling.text().isEmpty());

    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    // The Japanese call comes last and so is the newest spot. The other three belong to other
    // countries, so a panel that fails to follow is easy to notice.
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14021.0"), QStringLiteral("VK9BMX")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("14022.0"), QStringLiteral("ZL2BMQ")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("14023.0"), QStringLiteral("PY2BM")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA2ABC"))});
    // The newest spot tells of itself in the empty entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Territory.text().startsWith("Japan"); }, kEventWaitMs))
        << panel.Territory.text().toStdString();
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.TelnetdxGrid.isVisible(); }, kEventWaitMs));
    // Pairs each call with the start of the prefix the info panel should show. For VK9BMX that is
    // VK9, not the plain VK.
    const struct {
        const char* call;
        const char* prefix;
    } handed[] = {{"VK9BMX", "VK9"}, {"ZL2BMQ", "ZL"}, {"PY2BM", "PY"}};
    for (const auto& c : handed) {
        // The cell is looked up on every pass, so a click still finds its call if the rows have
        // moved since the last one.
        const QRect cell = grid.TelnetdxGrid.visualRect(CallCell(grid, QLatin1String(c.call)));
        ASSERT_TRUE(cell.isValid()) << c.call;
        QTest::mouseClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(panel.Calling.text(), QLatin1String(c.call));
        // The call is in the entry at once, but its analysis comes later, so only the prefix is
        // waited for.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return panel.mDxPrefix.text().startsWith(QLatin1String(c.prefix)); }, kEventWaitMs))
            << c.call << ": the info panel shows " << panel.Territory.text().toStdString() << " "
            << panel.mDxPrefix.text().toStdString();
        // The prefix alone is not enough: the territory must also have let go of the country left
        // there by the newest spot.
        EXPECT_FALSE(panel.Territory.text().startsWith("Japan")) << c.call;
    }
}

} // namespace

// "Log font" reaches both spot grids, and the next start shows them in it.
TEST_F(ClusterSpotsProgramTest, TheSpotGridsTakeTheLogFontAndKeepIt) {
    StartProgram();
    const QFont chosen(QStringLiteral("DejaVu Serif"), 15);
    // Stands in for the font dialog, which would otherwise wait for the operator. It ignores the
    // font it is given and returns the chosen one as if it had been confirmed.
    program_->Colors()->ChooseFont = [chosen](const QFont&) { return std::optional<QFont>(chosen); };
    program_->Colors()->Gridfontcolor.trigger();
    // Fetches both grids on every call, because the second start builds new ones and pointers from
    // the first run would be dangling.
    const auto spotGrids = [this] {
        return std::array<QTableView*, 2>{&program_->ClusterSpots()->Spots().Grid()->TelnetdxGrid,
                                          window_->findChild<WebClusterCommands*>()->DxGrid};
    };
    for (QTableView* grid : spotGrids())
        EXPECT_EQ(grid->font().pointSize(), 15) << grid->objectName().toStdString();
    // The font is stored in Qt's own text form, so it is compared with toString() of the chosen
    // font and not by size alone.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "TelnetdxGrid.Font", QString()).toString(),
              chosen.toString());
    StopProgram();

    StartProgram();
    for (QTableView* grid : spotGrids()) {
        EXPECT_EQ(grid->font().pointSize(), 15) << grid->objectName().toStdString();
        // family() returns the name that was asked for, so this holds even on a machine where that
        // font is not installed.
        EXPECT_EQ(grid->font().family(), chosen.family());
    }
}

// Grouped by band, the DX page shows a header over each band; a double-click
// on a header hands nothing over, one on a spot below it hands that spot over.
TEST_F(ClusterSpotsProgramTest, AGroupHeaderRowIsNoSpot) {
    StartProgram();
    ClusterSpots& spots = program_->ClusterSpots()->Spots();
    TelnetSpotGrid& grid = *spots.Grid();
    TelnetPanel2* cluster = window_->findChild<TelnetPanel2*>();
    ASSERT_NE(cluster, nullptr);
    cluster->TelnetPageControl.setCurrentWidget(&cluster->TabSheet6);
    QTRY_VERIFY(grid.TelnetdxGrid.isVisible());
    // Grouping is set while the grid is still empty, so spots that arrive later must be sorted
    // into groups without another pick.
    grid.GroupPanel.GroupBy(TelnetSpotModel::ColBandname);
    spots.LoadToTelnetDxClaster({Line(QStringLiteral("SP5XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC")),
                                 Line(QStringLiteral("SP5XYZ"), QStringLiteral("7010.0"), QStringLiteral("ZL1ABC"))});
    QAbstractItemModel& shown = *grid.TelnetdxGrid.model();
    // Two spots on two bands make four rows: the 7 MHz header, ZL1ABC, the 14 MHz header and
    // JA1ABC. The row numbers used below follow from this.
    ASSERT_EQ(shown.rowCount(), 4);
    EXPECT_EQ(shown.index(0, 0).data().toString(), "Band: 7 (1)");
    // The header covers the full width, so a click aimed at the call column still lands on the
    // header.
    EXPECT_EQ(grid.TelnetdxGrid.columnSpan(0, 0), shown.columnCount());
    const auto doubleClick = [&](int row) {
        const QRect cell = grid.TelnetdxGrid.visualRect(shown.index(row, TelnetSpotModel::ColDX));
        QTest::mouseClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.TelnetdxGrid.viewport(), Qt::LeftButton, {}, cell.center());
    };
    // Row 2 is the header over JA1ABC. The entry is checked while still empty, as a call from a
    // later double-click would hide a wrong hand-over here.
    doubleClick(2);
    EXPECT_TRUE(window_->NewQSOPanel->Calling.text().isEmpty());
    doubleClick(3);
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), "JA1ABC");
}
