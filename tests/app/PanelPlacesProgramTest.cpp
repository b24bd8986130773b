// The layout menu's panel places in the running program: each item of "Show
// tabs", "Show in the window of Logbook" (with its two combination submenus)
// and "Show instead of world map" is offered and, clicked, moves its panel
// there; and the world map names the land and the stations under a click.
#include "ProgramFixture.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/PanelPlacement.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "cluster/web/TfmwwwDxClaster.h"
#include "core/MapProjection.h"
#include "logbook/grid/LogGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

using namespace PanelPlacement;

namespace {

class PanelPlacesProgramTest : public ProgramFixture {
protected:
    LayoutMenuItems& Items() { return window_->Arranger().Items(); }

    // The menu as a case wants it before its item is clicked.
    void Prepare(InterfaceMode mode, std::initializer_list<Item> checked, std::initializer_list<Item> unchecked) {
        Items().Action(ManyWindows).setChecked(mode == InterfaceMode::ManyWindows);
        Items().Action(Standard).setChecked(mode == InterfaceMode::Standard);
        for (Item item : checked)
            Items().Action(item).setChecked(true);
        for (Item item : unchecked)
            Items().Action(item).setChecked(false);
        window_->ArrangeLayout();
    }

    bool TabShown(QWidget* page) const {
        return window_->PageControl1->isTabVisible(window_->PageControl1->indexOf(page));
    }
};

TEST_F(PanelPlacesProgramTest, EachPlaceOfTheLayoutMenuIsOfferedAndTakesItsPanel) {
    StartProgram();
    MainWindowArranger& arranger = window_->Arranger();
    ASSERT_NE(arranger.WwwClusterPanel, nullptr);
    ASSERT_NE(arranger.StatisticPanel, nullptr);
    for (Item item : {TabWww, TabTelnet, TabPrevious, TabStatistic, InLogWww, InLogTelnet, InLogPrevious, InLogAwards,
                      InLogNone, AndWww1, AndTelnet1, AndWww2, AndTelnet2, MapWww, MapTelnet, MapPrevious,
                      MapStatistic, ShowWorldMap})
        EXPECT_TRUE(Items().Action(item).isVisible()) << Items().Action(item).objectName().toStdString();
    EXPECT_TRUE(Items().UseStandartinterfaceinDigimode1.isVisible());

    struct Case {
        const char* name;
        InterfaceMode mode;
        std::initializer_list<Item> checked;
        std::initializer_list<Item> unchecked;
        Item clicked;
        QWidget* panel;
        QWidget* place;
        QWidget* page; // the panel's home tab
        bool tabShown;
    };
    const Case cases[] = {
        {"www panel under the log", InterfaceMode::Standard, {}, {}, InLogWww, arranger.WwwClusterPanel,
         arranger.LogDopPanel, arranger.WwwClusterPage, false},
        {"www combined with the previous contacts", InterfaceMode::Standard, {InLogPrevious}, {AndWww2, AndTelnet2},
         AndWww2, arranger.WwwClusterPanel, arranger.LogDopPanel1, arranger.WwwClusterPage, false},
        {"telnet combined, not standard", InterfaceMode::NonStandard, {InLogPrevious, ShowWorldMap},
         {AndWww1, AndTelnet1}, AndTelnet1, arranger.TelnetClusterPanel, arranger.LogDopPanel1,
         arranger.TelnetClusterPage, false},
        {"www instead of the map", InterfaceMode::NonStandard, {}, {}, MapWww, arranger.WwwClusterPanel,
         arranger.FinToMapPanel, arranger.WwwClusterPage, false},
        {"statistic instead of the map", InterfaceMode::NonStandard, {}, {}, MapStatistic, arranger.StatisticPanel,
         arranger.FinToMapPanel, arranger.StatisticPage, false},
        {"statistic tab", InterfaceMode::Standard, {}, {TabStatistic}, TabStatistic, arranger.StatisticPanel,
         arranger.StatisticPage, arranger.StatisticPage, true},
        {"www tab taken away", InterfaceMode::Standard, {InLogPrevious, TabWww}, {AndWww2}, TabWww,
         arranger.WwwClusterPanel, arranger.WwwClusterPage, arranger.WwwClusterPage, false},
    };
    for (const Case& c : cases) {
        Prepare(c.mode, c.checked, c.unchecked);
        Items().Action(c.clicked).trigger(); // as the menu item does it
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.panel->parentWidget() == c.place; }, kEventWaitMs))
            << c.name << ": in " << c.panel->parentWidget()->objectName().toStdString();
        EXPECT_TRUE(c.panel->isVisibleTo(window_.get()) || c.place == c.page) << c.name;
        EXPECT_EQ(TabShown(c.page), c.tabShown) << c.name;
    }

    // The many-windows interface gives the web cluster a window of its own, and leaving it takes the panel back.
    Prepare(InterfaceMode::ManyWindows, {TabWww}, {});
    auto* own = qobject_cast<TfmwwwDxClaster*>(arranger.WwwClusterPanel->window());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->windowTitle(), "www Dx cluster");
    Prepare(InterfaceMode::Standard, {TabWww, InLogPrevious}, {AndWww2});
    EXPECT_EQ(arranger.WwwClusterPanel->parentWidget(), arranger.WwwClusterPage);
    EXPECT_EQ(window_->findChild<TfmwwwDxClaster*>(), nullptr);
    EXPECT_TRUE(TabShown(arranger.WwwClusterPage));
}

// The "Show tabs" marks say which panels have their tab: a panel placed under the log has none,
// so its item is unmarked and disabled, and the tab comes back with the mark once the panel goes home.
TEST_F(PanelPlacesProgramTest, ShowTabsMarksSayWhichPanelsHaveTheirTab) {
    StartProgram();
    MainWindowArranger& arranger = window_->Arranger();
    ASSERT_NE(arranger.TelnetClusterPanel, nullptr);
    // As designed: the previous contacts under the log, the telnet cluster combined with them.
    Prepare(InterfaceMode::Standard, {InLogPrevious, AndTelnet2, TabTelnet, TabPrevious, TabWww}, {});
    ASSERT_EQ(arranger.TelnetClusterPanel->parentWidget(), arranger.LogDopPanel1);
    const struct {
        Item item;
        QWidget* page;
        bool shown;
    } marks[] = {{TabTelnet, arranger.TelnetClusterPage, false},
                 {TabPrevious, arranger.Previous_contact, false},
                 {TabWww, arranger.WwwClusterPage, true}};
    for (const auto& mark : marks) {
        const QAction& action = Items().Action(mark.item);
        EXPECT_EQ(TabShown(mark.page), mark.shown) << action.text().toStdString();
        EXPECT_EQ(action.isChecked(), mark.shown) << action.text().toStdString();
        EXPECT_EQ(action.isEnabled(), mark.shown) << action.text().toStdString();
    }

    // The telnet cluster taken from under the log: its tab and its mark are back, as the operator chose them.
    Items().Action(AndTelnet2).trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return arranger.TelnetClusterPanel->parentWidget() == arranger.TelnetClusterPage; },
        kEventWaitMs));
    EXPECT_TRUE(TabShown(arranger.TelnetClusterPage));
    EXPECT_TRUE(Items().Action(TabTelnet).isChecked());
    EXPECT_TRUE(Items().Action(TabTelnet).isEnabled());
    EXPECT_TRUE(FormStorage()
                    .ReadValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("ToshowthebookmarkofTelnetDXclaster1_Checked"),
                               false)
                    .toBool());
}

// A panel placed under the log shows a row or line of each of its views with rows of the log still
// beside it, on the free area of the smaller common screens (under a title bar), or, where the
// page is too low for both, stays in its tab; dragging the splitter between them to either end
// leaves both.
TEST_F(PanelPlacesProgramTest, APanelPlacedUnderTheLogShowsWithRowsOfTheLogBesideIt) {
    StartProgram();
    MainWindowArranger& arranger = window_->Arranger();
    QTableView& log = *window_->DBGrid1;
    const QRect screens[] = {{0, 0, 1280, 690}, {0, 0, 1366, 738}};
    struct Placement {
        const char* name;
        std::initializer_list<Item> checked;
        std::initializer_list<Item> unchecked;
        std::vector<std::pair<QWidget*, QWidget*>> panels; // each with its home tab
    };
    const Placement placements[] = {
        {"www panel", {InLogWww}, {InLogPrevious, AndTelnet2, AndWww2}, {{arranger.WwwClusterPanel, arranger.WwwClusterPage}}},
        {"telnet panel",
         {InLogTelnet},
         {InLogPrevious, AndTelnet2, AndWww2},
         {{arranger.TelnetClusterPanel, arranger.TelnetClusterPage}}},
        {"previous contacts and telnet, as designed",
         {InLogPrevious, AndTelnet2},
         {},
         {{arranger.PreviouscontactPanel, arranger.Previous_contact},
          {arranger.TelnetClusterPanel, arranger.TelnetClusterPage}}},
    };
    // Whole rows of a table or lines of a text that a view shows.
    const auto lines = [](const QAbstractScrollArea* view) {
        if (const auto* table = qobject_cast<const QTableView*>(view))
            return table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(view))
            return text->viewport()->height() / text->fontMetrics().lineSpacing();
        return 1;
    };
    const auto showsALine = [&](QWidget* panel, QWidget* tab) {
        if (panel->parentWidget() == tab)
            return TabShown(tab);
        bool all = panel->isVisible();
        for (const QAbstractScrollArea* view : panel->findChildren<QAbstractScrollArea*>())
            all = all && (!view->isVisibleTo(panel) || lines(view) >= 1);
        return all;
    };
    const int row = log.verticalHeader()->defaultSectionSize();
    const auto usable = [&](const Placement& p, const QRect& screen, const char* when) {
        const bool shown = QTest::qWaitFor(
            [&] {
                bool all = log.viewport()->height() >= 2 * row;
                for (const auto& [panel, tab] : p.panels)
                    all = all && showsALine(panel, tab);
                return all;
            },
            kEventWaitMs);
        std::string heights;
        for (const auto& [panel, tab] : p.panels)
            heights += " " + std::to_string(panel->isVisible() ? panel->height() : 0);
        EXPECT_TRUE(shown) << p.name << " on " << screen.width() << "x" << screen.height() << " " << when
                           << ": log rows " << log.viewport()->height() / row << ", panels" << heights;
    };
    for (const QRect& screen : screens) {
        arranger.AvailableArea = [screen] { return screen; };
        for (const Placement& p : placements) {
            Prepare(InterfaceMode::Standard, p.checked, p.unchecked);
            usable(p, screen, "placed");
            DragHandle(*arranger.Splitter2->handle(1), -2000);
            usable(p, screen, "with the splitter dragged up");
            DragHandle(*arranger.Splitter2->handle(1), 2000);
            usable(p, screen, "with the splitter dragged down");
        }
    }
}

TEST_F(PanelPlacesProgramTest, TheMapNamesTheLandUnderAClickAndAStationByItsLabel) {
    StartProgram();
    TfmMap& map = window_->Arranger().Map();
    WorldMapWidget& globe = *map.Globe;
    ASSERT_TRUE(globe.LandName);
    const struct {
        GeoPosition at;
        const char* country;
    } lands[] = {
        {{48.0, 67.0}, "Kazakhstan"}, {{41.5, 64.0}, "Uzbekistan"}, {{32.5, 53.5}, "Iran"},
        {{29.0, 69.0}, "Pakistan"},   {{51.0, 10.0}, "Fed. Rep. of Germany"},
    };
    for (const auto& land : lands)
        EXPECT_EQ(globe.LandName(land.at), QLatin1String(land.country)) << land.at.Latitude << " " << land.at.Longitude;

    // A station's label names the station, not the land under it.
    map.SetGlobeView(false);
    map.ShowStation(QStringLiteral("UN7ABC"), QString(), 67.0, 48.0, 0.0, 0.0);
    map.TakeBackPanel(); // from the main window's map area into the map window
    map.resize(1080, 560);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map, kEventWaitMs));
    globe.repaint();
    // The label stands 2 degrees south of its station.
    const QPointF label = *globe.Projection().Project({46.0, 67.0});
    QTest::mouseClick(&globe, Qt::LeftButton, {}, label.toPoint());
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Stations: UN7ABC"));
    QTest::mouseClick(&globe, Qt::LeftButton, {}, globe.Projection().Project({32.5, 53.5})->toPoint());
    EXPECT_EQ(map.windowTitle(), QStringLiteral("World: Iran"));
    // A click on the sea just off a coast names no country, rather than the one clicked before.
    QTest::mouseClick(&globe, Qt::LeftButton, {}, globe.Projection().Project({15.0, 65.0})->toPoint());
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Map"));

    // On the globe turned towards Asia, a click on the land still names the land there.
    map.ShowStation(QString(), QString(), 0.0, 0.0, 0.0, 0.0);
    map.SetGlobeView(true);
    globe.SetScaleFactor(MapProjection::DefaultZoom);
    map.CentreGlobe(60.0, 45.0);
    // The turned globe, then the whole globe as the map window shows it.
    for (const double scale : {MapProjection::DefaultZoom, 0.0}) {
        globe.SetScaleFactor(scale);
        globe.repaint();
        for (const auto& land : lands) {
            const std::optional<QPointF> at = globe.Projection().Project(land.at);
            if (!at || !globe.rect().contains(at->toPoint()))
                continue;
            QTest::mouseClick(&globe, Qt::LeftButton, {}, at->toPoint());
            EXPECT_EQ(map.windowTitle(), QStringLiteral("World: ") + QLatin1String(land.country))
                << "on the globe, scale " << scale;
        }
    }
}

} // namespace
