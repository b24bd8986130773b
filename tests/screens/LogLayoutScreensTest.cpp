// The log and the panels beside it on the free areas of common screens: the
// first layout, the non-standard interface and each place of "Show in the
// window of Logbook" and "Show instead of world map". The log shows its rows
// and keeps its width, every panel shown has a row or line, and the splitter
// under the log trades log rows for panel room in both directions, kept
// across a restart.
#include "ProgramFixture.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/PanelPlacement.h"
#include "logbook/grid/LogGridView.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

using namespace PanelPlacement;

namespace {

struct Screen {
    QRect area;
    bool nonStandard; // the log has room beside the entry's column
};

std::string Name(const Screen& screen) {
    return QStringLiteral("%1x%2").arg(screen.area.width()).arg(screen.area.height()).toStdString();
}

// Rows of a table or lines of a text its viewport shows whole.
int LinesShown(const QAbstractScrollArea& view) {
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&view))
        return text->viewport()->height() / text->fontMetrics().lineSpacing();
    return -1;
}

class LogLayoutScreensTest : public ProgramFixture, public ::testing::WithParamInterface<Screen> {
protected:
    MainWindowArranger& Arranger() { return window_->Arranger(); }
    LayoutMenuItems& Items() { return Arranger().Items(); }

    void Start() {
        screen_ = GetParam().area;
        StartProgram();
        Settle();
    }

    int LogRows() const { return LinesShown(*window_->DBGrid1); }


    // The panels the main window's log area can show, with their home tabs.
    struct Panel {
        const char* name;
        QWidget* panel;
        QWidget* page;
        Item tabItem; // its "Show tabs" item; ItemCount where it has none
    };
    std::vector<Panel> Panels() {
        MainWindowArranger& a = Arranger();
        return {{"previous contacts", a.PreviouscontactPanel, a.Previous_contact, TabPrevious},
                {"Telnet cluster", a.TelnetClusterPanel, a.TelnetClusterPage, TabTelnet},
                {"www cluster", a.WwwClusterPanel, a.WwwClusterPage, TabWww},
                {"awards", a.AwardsPanel, a.AwardsTabSheet, ItemCount},
                {"statistic", a.StatisticPanel, a.StatisticPage, TabStatistic}};
    }

    // The log with its rows and width; each panel placed beside it with a row or line of
    // each of its views, each other one in its tab.
    void ExpectLogAndPanels(int logRows, const std::string& what) {
        const QTableView& log = *window_->DBGrid1;
        ASSERT_TRUE(log.isVisibleTo(window_.get())) << what;
        EXPECT_GE(LogRows(), logRows) << what << ": log rows";
        EXPECT_GE(Arranger().GridPanel->width(), 300) << what << ": width of the log with its tabs";
        for (const Panel& p : Panels()) {
            if (!p.panel || p.panel->parentWidget() == p.page || !p.panel->isVisibleTo(window_.get()))
                continue;
            // Nothing of the panel lies below the place that holds it.
            EXPECT_LE(p.panel->geometry().bottom(), p.panel->parentWidget()->height() - 1) << what << ": " << p.name;
            for (const QAbstractScrollArea* view : p.panel->findChildren<QAbstractScrollArea*>()) {
                if (!view->isVisibleTo(p.panel) || LinesShown(*view) < 0)
                    continue;
                EXPECT_GE(LinesShown(*view), 1) << what << ": " << p.name << " " << view->objectName().toStdString();
                EXPECT_LE(view->mapTo(p.panel, QPoint(0, view->height())).y(), p.panel->height())
                    << what << ": " << p.name << " " << view->objectName().toStdString() << " cut";
            }
        }
    }

    // A panel that is not beside the log has its tab, and its "Show tabs" item says so.
    void ExpectInTab(const Panel& p, const std::string& what) {
        QTabWidget& pages = *window_->PageControl1;
        EXPECT_EQ(p.panel->parentWidget(), p.page) << what << ": " << p.name;
        EXPECT_TRUE(pages.isTabVisible(pages.indexOf(p.page))) << what << ": " << p.name << " tab";
        if (p.tabItem != ItemCount) {
            EXPECT_TRUE(Items().Action(p.tabItem).isChecked()) << what << ": " << p.name << " Show tabs mark";
            EXPECT_TRUE(Items().Action(p.tabItem).isEnabled()) << what << ": " << p.name << " Show tabs mark";
        }
    }

    void Drag(QSplitter& splitter, int dy) {
        DragHandle(*splitter.handle(1), dy);
        Settle();
    }

    // Each splitter of the log page with a panel on both sides moves both ways, within the limits;
    // the one between two panels where they have more than their lines.
    void ExpectSplittersMove(int logRows, const std::string& what) {
        MainWindowArranger& a = Arranger();
        if (!a.LogDopPanel0->isVisible())
            return;
        const auto least = [](const QWidget* part) {
            return part->minimumHeight() > 0 ? part->minimumHeight() : part->minimumSizeHint().height();
        };
        QSplitter* splitters[] = {a.LogDopPanel0, a.Splitter2};
        for (QSplitter* splitter : splitters) {
            if (!splitter->widget(0)->isVisible() || !splitter->widget(1)->isVisible())
                continue;
            if (splitter == a.LogDopPanel0 &&
                splitter->widget(0)->height() + splitter->widget(1)->height() <=
                    least(splitter->widget(0)) + least(splitter->widget(1)))
                continue;
            const std::string which = what + ", " + splitter->objectName().toStdString();
            const int upper = splitter->widget(0)->height();
            Drag(*splitter, -2000);
            const int up = splitter->widget(0)->height();
            ExpectLogAndPanels(logRows, which + " dragged up");
            Drag(*splitter, 2000);
            const int down = splitter->widget(0)->height();
            ExpectLogAndPanels(logRows, which + " dragged down");
            EXPECT_LT(up, down) << which << ": the drags change the heights (was " << upper << ")";
        }
    }

    void Choose(Item item) {
        Items().Action(item).trigger(); // as the menu item does it
        Settle();
    }
};

} // namespace

TEST_P(LogLayoutScreensTest, TheFirstLayoutShowsTheLogsRowsAndEveryPanelALine) {
    Start();
    const std::string what = Name(GetParam()) + " first layout";
    ExpectLogAndPanels(5, what);
    // The designed panels under the log, each there only with its line beside the log's rows.
    const bool previousThere = Arranger().PreviouscontactPanel->parentWidget() == Arranger().LogDopPanel;
    const bool telnetThere = Arranger().TelnetClusterPanel->parentWidget() == Arranger().LogDopPanel1;
    EXPECT_FALSE(telnetThere && !previousThere) << what;
    for (const Panel& p : Panels()) {
        if (p.panel && p.panel->parentWidget() == p.page && p.tabItem != TabStatistic)
            ExpectInTab(p, what);
    }
    ExpectSplittersMove(5, what);

    // The heights dragged are kept across a restart.
    if (Arranger().LogDopPanel0->isVisible()) {
        Drag(*Arranger().Splitter2, -2000);
        const int log = Arranger().LogGridPanel->height();
        const int under = Arranger().LogDopPanel0->height();
        StopProgram();
        StartProgram();
        Settle();
        EXPECT_EQ(Arranger().LogGridPanel->height(), log) << what << ": restarted";
        EXPECT_EQ(Arranger().LogDopPanel0->height(), under) << what << ": restarted";
    }
}

TEST_P(LogLayoutScreensTest, EachPlaceUnderTheLogShowsThePanelsLineOrItsTab) {
    Start();
    MainWindowArranger& a = Arranger();
    const struct {
        Item item;
        QWidget* panel;
    } places[] = {{InLogWww, a.WwwClusterPanel},
                  {InLogTelnet, a.TelnetClusterPanel},
                  {InLogPrevious, a.PreviouscontactPanel},
                  {InLogAwards, a.AwardsPanel},
                  {InLogNone, nullptr}};
    for (const auto& place : places) {
        const std::string what = Name(GetParam()) + " " + Items().Action(place.item).text().toStdString();
        Choose(place.item);
        // The operator's choice: the log keeps its fewest rows beside it.
        ExpectLogAndPanels(2, what);
        if (place.panel && place.panel->parentWidget() != a.LogDopPanel) {
            // Too low a page for the panel's line beside the log: it stays in its tab, as the menu says.
            EXPECT_TRUE(Items().Action(InLogNone).isChecked()) << what;
            for (const Panel& p : Panels())
                if (p.panel == place.panel)
                    ExpectInTab(p, what);
        }
        ExpectSplittersMove(2, what);
    }
}

TEST_P(LogLayoutScreensTest, TheNonStandardInterfaceKeepsTheLogAndEachPanelInsteadOfTheMapALine) {
    Start();
    const std::string screen = Name(GetParam());
    // In the standard interface there is no map area: its items are greyed.
    for (Item item : {MapWww, MapPrevious, MapStatistic, MapTelnet, ShowWorldMap})
        EXPECT_FALSE(Items().Action(item).isEnabled()) << screen << " " << Items().Action(item).text().toStdString();
    const qsizetype told = dialogs_.shown.size();
    Choose(Standard); // unticked
    if (!GetParam().nonStandard) {
        EXPECT_TRUE(Items().Action(Standard).isChecked()) << screen << ": the standard interface is kept";
        EXPECT_EQ(dialogs_.shown.size(), told + 1) << screen << ": the operator is told why";
        ExpectLogAndPanels(5, screen + " standard kept");
        return;
    }
    ASSERT_FALSE(Items().Action(Standard).isChecked()) << screen;
    EXPECT_EQ(dialogs_.shown.size(), told) << dialogs_.shown.join('\n').toStdString();
    ExpectLogAndPanels(5, screen + " non-standard");
    for (Item item : {MapWww, MapTelnet, MapPrevious, MapStatistic, ShowWorldMap}) {
        const std::string what = screen + " instead of the map: " + Items().Action(item).text().toStdString();
        EXPECT_TRUE(Items().Action(item).isEnabled()) << what;
        Choose(item);
        ExpectLogAndPanels(5, what);
        ExpectSplittersMove(5, what);
    }
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, LogLayoutScreensTest,
                         ::testing::Values(Screen{QRect(0, 0, 1280, 720), false}, Screen{QRect(0, 0, 1280, 800), false},
                                           Screen{QRect(0, 0, 1366, 768), false},
                                           Screen{QRect(0, 0, 1920, 1080), true}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return Name(info.param); });

