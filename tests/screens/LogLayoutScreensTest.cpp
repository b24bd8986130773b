// The log and the panels beside it on the free areas of common screens: the
// first layout, the non-standard interface and each place of "Show in the
// window of Logbook" and "Show instead of world map". The log shows its rows
// and keeps its width, every panel shown has a row or line, and the splitter
// under the log trades log rows for panel room in both directions, kept
// across a restart.
#include "DialogScreenFit.h"
#include "ProgramFixture.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/PanelPlacement.h"
#include "cluster/TfmMap.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/WindowPlacement.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <map>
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

    // The window's frame and its least height lie on the screen's free area, and so do the
    // page tabs and the status bar.
    void ExpectOnScreen(const std::string& what) {
        const QRect area = GetParam().area;
        const QMargins frame = WindowPlacement::FrameOf(*window_);
        const QRect framed = FramedGeometry(*window_);
        EXPECT_TRUE(area.contains(framed)) << what << ": frame at " << framed.x() << "," << framed.y() << " "
                                           << framed.width() << "x" << framed.height();
        EXPECT_LE(window_->minimumHeight() + frame.top() + frame.bottom(), area.height()) << what << ": least height";
        EXPECT_LE(window_->minimumSizeHint().height() + frame.top() + frame.bottom(), area.height())
            << what << ": least height of the layout";
        const QWidget* bars[] = {window_->PageControl1->tabBar(), window_->statusBar()};
        for (const QWidget* bar : bars) {
            ASSERT_TRUE(bar->isVisibleTo(window_.get())) << what;
            const QRect shown(bar->mapTo(window_.get(), QPoint(0, 0)) + window_->geometry().topLeft(), bar->size());
            EXPECT_TRUE(area.contains(shown)) << what << ": " << bar->metaObject()->className() << " at y "
                                              << shown.y() << " to " << shown.bottom();
        }
    }

    // The panels each layout item places, and where.
    struct Placed {
        Item item;
        QWidget* panel;
        QWidget* place;
    };
    std::vector<Placed> PlacedPanels() {
        MainWindowArranger& a = Arranger();
        return {{InLogWww, a.WwwClusterPanel, a.LogDopPanel},
                {InLogTelnet, a.TelnetClusterPanel, a.LogDopPanel},
                {InLogPrevious, a.PreviouscontactPanel, a.LogDopPanel},
                {InLogAwards, a.AwardsPanel, a.LogDopPanel},
                {AndWww1, a.WwwClusterPanel, a.LogDopPanel1},
                {AndTelnet1, a.TelnetClusterPanel, a.LogDopPanel1},
                {AndWww2, a.WwwClusterPanel, a.LogDopPanel1},
                {AndTelnet2, a.TelnetClusterPanel, a.LogDopPanel1},
                {MapWww, a.WwwClusterPanel, a.FinToMapPanel},
                {MapTelnet, a.TelnetClusterPanel, a.FinToMapPanel},
                {MapPrevious, a.PreviouscontactPanel, a.FinToMapPanel},
                {MapStatistic, a.StatisticPanel, a.FinToMapPanel},
                {ShowWorldMap, a.Map().Panel1, a.FinToMapPanel}};
    }

    // Each item the menu shows marked and enabled has its panel in its place on the screen.
    void ExpectPlacedAsMarked(const std::string& what) {
        for (const Placed& p : PlacedPanels()) {
            const QAction& action = Items().Action(p.item);
            if (!p.panel || !action.isChecked() || !action.isEnabled())
                continue;
            if (p.item == ShowWorldMap && !Arranger().FindonMap->isChecked())
                continue;
            const std::string item = what + ": " + action.text().toStdString();
            EXPECT_EQ(p.panel->parentWidget(), p.place) << item;
            EXPECT_TRUE(p.panel->isVisible()) << item;
        }
        if (Items().Action(InLogNone).isChecked()) {
            EXPECT_FALSE(Arranger().LogDopPanel->isVisible()) << what << ": None";
        }
    }

    // What a start must bring back: the marks, where each panel is and the heights.
    struct Layout {
        std::vector<bool> marks;
        std::vector<QString> places; // the object name of each panel's container
        QSize window;
        int log = 0;
        int under = 0;
        bool operator==(const Layout&) const = default;
        std::string Text() const {
            std::string text = "window " + std::to_string(window.width()) + "x" + std::to_string(window.height()) +
                               ", log " + std::to_string(log) + ", under it " + std::to_string(under) + ", marks ";
            for (bool mark : marks)
                text += mark ? '1' : '0';
            return text;
        }
    };
    Layout Now() {
        Layout layout;
        for (int item = 0; item < FindOnMap; ++item)
            layout.marks.push_back(Items().Action(Item(item)).isChecked());
        for (const Placed& p : PlacedPanels())
            layout.places.push_back(p.panel && p.panel->parentWidget() ? p.panel->parentWidget()->objectName() : QString());
        layout.window = window_->size();
        layout.log = Arranger().LogGridPanel->height();
        layout.under = Arranger().LogDopPanel0->isVisible() ? Arranger().LogDopPanel0->height() : 0;
        return layout;
    }

    // The choice by the menu, on the screen as the menu shows it; or the operator is told why not.
    // Two starts then bring back the same window.
    void ExpectChoiceKept(Item item, int logRows, const std::string& mode) {
        const std::string what = Name(GetParam()) + " " + mode + " " + Items().Action(item).text().toStdString();
        const qsizetype told = dialogs_.shown.size();
        // The interface and the combined panels toggle; the others are radio items.
        const bool toggles = item == Standard || item == AndWww1 || item == AndTelnet1 || item == AndWww2 ||
                             item == AndTelnet2;
        const bool wanted = toggles ? !Items().Action(item).isChecked() : true;
        Choose(item);
        if (Items().Action(item).isChecked() != wanted) {
            EXPECT_GT(dialogs_.shown.size(), told) << what << ": refused without a word";
        }
        ExpectOnScreen(what);
        ExpectPlacedAsMarked(what);
        ExpectLogAndPanels(logRows, what);
        const Layout chosen = Now();
        for (int start = 1; start <= 2; ++start) {
            const std::string again = what + ", start " + std::to_string(start);
            StopProgram();
            StartProgram();
            Settle();
            ExpectOnScreen(again);
            ExpectPlacedAsMarked(again);
            ExpectLogAndPanels(logRows, again);
            EXPECT_EQ(Now().Text(), chosen.Text()) << again << ": not the window that was chosen";
            EXPECT_TRUE(Now().places == chosen.places) << again << ": the panels moved";
        }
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
        const qsizetype told = dialogs_.shown.size();
        Choose(place.item);
        // The operator's choice: the log keeps its fewest rows beside it.
        ExpectLogAndPanels(2, what);
        if (place.panel && place.panel->parentWidget() != a.LogDopPanel) {
            // Too low a page for the panel's line beside the log: it stays in its tab, the menu keeps
            // the choice before, and the operator is told.
            EXPECT_FALSE(Items().Action(place.item).isChecked()) << what;
            EXPECT_EQ(dialogs_.shown.size(), told + 1) << what;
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


TEST_P(LogLayoutScreensTest, EachChoiceFitsTheScreenAndComesBackAtEveryStart) {
    Start();
    ExpectOnScreen(Name(GetParam()) + " first start");
    // "None" first, while "Find on Map" is ticked (the awards panel unticks it), and again before
    // the combined panels, which follow a panel under the log.
    ASSERT_TRUE(Arranger().FindonMap->isChecked());
    for (Item item : {InLogNone, InLogWww, InLogTelnet, InLogAwards, InLogPrevious, InLogNone, AndTelnet2, AndWww2})
        ExpectChoiceKept(item, item == InLogNone ? 5 : 2, "standard");
    ExpectChoiceKept(InLogNone, 5, "standard");
    ExpectChoiceKept(Standard, 5, "unticked");
    if (!GetParam().nonStandard)
        return;
    for (Item item : {InLogWww, InLogTelnet, InLogAwards, InLogPrevious, AndTelnet1, AndWww1, InLogNone, MapWww,
                      MapTelnet, MapPrevious, MapStatistic, ShowWorldMap})
        ExpectChoiceKept(item, item == InLogNone || item >= MapWww ? 5 : 2, "non-standard");
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, LogLayoutScreensTest,
                         ::testing::Values(Screen{QRect(0, 0, 1280, 720), false}, Screen{QRect(0, 0, 1280, 800), false},
                                           Screen{QRect(0, 0, 1366, 768), false},
                                           Screen{QRect(0, 0, 1920, 1080), true}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return Name(info.param); });


namespace {

// A log first started on a larger screen, whose panels under the log were never chosen nor
// dragged, on a lower one: each choice of "Show in the window of Logbook" comes back at every
// start with the heights it had when chosen, or is refused with a word.
struct Choice {
    QRect screen;
    Item item;
};

std::string Name(const Choice& choice) {
    const std::map<Item, const char*> names{{InLogWww, "Www"},       {InLogTelnet, "Telnet"},
                                            {InLogPrevious, "Previous"}, {InLogAwards, "Awards"},
                                            {InLogNone, "None"},     {AndWww2, "AndWww"},
                                            {AndTelnet2, "AndTelnet"}};
    return QStringLiteral("%1x%2_%3")
        .arg(choice.screen.width())
        .arg(choice.screen.height())
        .arg(QLatin1String(names.at(choice.item)))
        .toStdString();
}

class ChosenPanelHeightsTest : public ProgramFixture, public ::testing::WithParamInterface<Choice> {
protected:
    // The heights of the log page's parts and of each view of the panels under the log.
    std::map<std::string, int> Heights() {
        MainWindowArranger& a = window_->Arranger();
        std::map<std::string, int> heights{{"log", a.LogGridPanel->height()}};
        if (!a.LogDopPanel0->isVisible())
            return heights;
        heights["under"] = a.LogDopPanel0->height();
        for (QWidget* place : {a.LogDopPanel, a.LogDopPanel1}) {
            if (!place->isVisible())
                continue;
            const std::string name = place->objectName().toStdString();
            heights[name] = place->height();
            for (const QAbstractScrollArea* view : place->findChildren<QAbstractScrollArea*>()) {
                if (view->isVisible())
                    heights[name + " " + view->metaObject()->className() + " " + view->objectName().toStdString()] =
                        view->height();
            }
        }
        return heights;
    }

    static std::string Text(const std::map<std::string, int>& heights) {
        std::string text;
        for (const auto& [name, height] : heights)
            text += name + " " + std::to_string(height) + "; ";
        return text;
    }
};

} // namespace

TEST_P(ChosenPanelHeightsTest, EveryStartShowsTheHeightsTheChoiceHad) {
    const Choice choice = GetParam();
    // What a first start on a larger screen leaves: the designed panel under the log, neither
    // chosen nor dragged.
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("Previouscontactpanel1_Checked"), true);
    screen_ = choice.screen;
    StartProgram();
    Settle();
    LayoutMenuItems& items = window_->Arranger().Items();
    const std::string what = Name(choice) + " " + items.Action(choice.item).text().toStdString();
    const qsizetype told = dialogs_.shown.size();
    // "And ... panel" toggles; the others are radio items.
    const bool toggles = choice.item == AndWww2 || choice.item == AndTelnet2;
    const bool wanted = toggles ? !items.Action(choice.item).isChecked() : true;
    items.Action(choice.item).trigger(); // as the menu item does it
    Settle();
    const bool refused = items.Action(choice.item).isChecked() != wanted;
    if (refused) {
        EXPECT_GT(dialogs_.shown.size(), told) << what << ": refused without a word";
    }
    const std::map<std::string, int> chosen = Heights();
    const QString rows = QString::number(LinesShown(*window_->DBGrid1));
    for (int start = 1; start <= 2; ++start) {
        const std::string again = what + ", start " + std::to_string(start);
        const qsizetype before = dialogs_.shown.size();
        StopProgram();
        StartProgram();
        Settle();
        EXPECT_EQ(dialogs_.shown.size(), before) << again << ": " << dialogs_.shown.join('\n').toStdString();
        EXPECT_EQ(window_->Arranger().Items().Action(choice.item).isChecked(), refused != wanted) << again;
        const std::map<std::string, int> now = Heights();
        bool same = now.size() == chosen.size();
        for (const auto& [name, height] : chosen)
            same = same && now.contains(name) && std::abs(now.at(name) - height) <= 1;
        EXPECT_TRUE(same) << again << "\n chosen: " << Text(chosen) << "\n now:    " << Text(now)
                          << "\n log rows " << rows.toStdString() << " -> " << LinesShown(*window_->DBGrid1);
    }
}

namespace {

std::vector<Choice> Choices() {
    std::vector<Choice> choices;
    for (const QRect& screen : {QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 800), QRect(0, 0, 1366, 752),
                                QRect(0, 0, 1366, 768)}) {
        for (Item item : {InLogWww, InLogTelnet, InLogPrevious, InLogAwards, InLogNone, AndWww2, AndTelnet2})
            choices.push_back({screen, item});
    }
    return choices;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(LaptopScreens, ChosenPanelHeightsTest, ::testing::ValuesIn(Choices()),
                         [](const ::testing::TestParamInfo<Choice>& info) { return Name(info.param); });

namespace {

// A laptop taken to a lower screen and back: the start too low for the panels chosen under the log
// shows them in their tabs for that run only, on a window that fills that screen.
using LowerScreenAndBackTest = ChosenPanelHeightsTest;

// The window's place and size and the heights under the log as stored.
std::vector<int> StoredWindow() {
    std::vector<int> stored;
    for (const char* name : {"ConstraintsLeft", "ConstraintsTop", "ConstraintsWidth", "ConstraintsHeight",
                             "LogDopPanel0HeightSt", "LogDopPanel1HeightSt"})
        stored.push_back(FormStorage().ReadValue(QStringLiteral("TfmEditNewQso"), QLatin1String(name), 0).toInt());
    return stored;
}

} // namespace

TEST_P(LowerScreenAndBackTest, BackOnTheFirstScreenTheChoiceShowsAsItWas) {
    const Choice choice = GetParam();
    const QRect lower(0, 0, 1280, 720);
    screen_ = choice.screen;
    StartProgram();
    Settle();
    window_->Arranger().Items().Action(choice.item).trigger(); // as the menu item does it
    Settle();
    const std::string what = Name(choice);
    ASSERT_TRUE(window_->Arranger().Items().Action(choice.item).isChecked()) << what;
    // As chosen, then with the height under the log dragged by the operator.
    for (const int drag : {0, -40}) {
        const std::string road = what + (drag != 0 ? ", dragged" : "");
        if (drag != 0) {
            DragHandle(*window_->Arranger().Splitter2->handle(1), drag);
            Settle();
        }
        const std::map<std::string, int> chosen = Heights();
        const QSize window = window_->size();
        const std::vector<int> stored = StoredWindow();

        screen_ = lower;
        StopProgram();
        const qsizetype told = dialogs_.shown.size();
        StartProgram();
        Settle();
        MainWindowArranger& low = window_->Arranger();
        EXPECT_FALSE(low.Items().Action(choice.item).isChecked()) << road;
        EXPECT_FALSE(low.LogDopPanel0->isVisible()) << road << ": the panel is in its tab";
        ASSERT_EQ(dialogs_.shown.size(), told + 1) << road;
        EXPECT_TRUE(dialogs_.shown.last().contains(QStringLiteral("they show in their tabs"))) << road;
        const QRect framed = FramedGeometry(*window_);
        EXPECT_EQ(framed.top(), lower.top()) << road;
        EXPECT_EQ(framed.bottom(), lower.bottom()) << road << ": the window fills the lower screen";
        EXPECT_TRUE(StoredWindow() == stored) << road << ": the lower screen's fit was stored";

        screen_ = choice.screen;
        StopProgram();
        StartProgram();
        Settle();
        EXPECT_TRUE(window_->Arranger().Items().Action(choice.item).isChecked()) << road << ": the mark";
        EXPECT_EQ(window_->size(), window) << road;
        EXPECT_EQ(Text(Heights()), Text(chosen)) << road;
    }

    // A choice made on the lower screen is stored as usual, also that of what the run shows already.
    screen_ = lower;
    StopProgram();
    StartProgram();
    Settle();
    window_->Arranger().Items().Action(InLogNone).trigger();
    Settle();
    const auto stored = [](const char* item) {
        return FormStorage().ReadValue(QStringLiteral("TfmEditNewQso"), QLatin1String(item), false).toBool();
    };
    EXPECT_TRUE(stored("None1_Checked")) << what;
    EXPECT_FALSE(stored("TelnetDxclaster1_Checked")) << what;
}

INSTANTIATE_TEST_SUITE_P(LaptopScreens, LowerScreenAndBackTest,
                         ::testing::Values(Choice{QRect(0, 0, 1366, 768), InLogTelnet}),
                         [](const ::testing::TestParamInfo<Choice>& info) { return Name(info.param); });

using LanguageWidthTest = ProgramFixture;

TEST_F(LanguageWidthTest, AStartGivesTheStandardWindowTheWidthAChoiceGivesInItsLanguage) {
    // A log made at a first start in English, started again in Russian.
    screen_ = QRect(0, 0, 1366, 768);
    StartProgram();
    Settle();
    StopProgram();
    FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("Uselanguage"), 1);
    StartProgram();
    Settle();
    ASSERT_EQ(window_->Arranger().Items().Action(InLogNone).text(), QStringLiteral("Нет"));
    const int started = window_->width();
    window_->Arranger().Items().Action(InLogNone).trigger();
    Settle();
    EXPECT_EQ(window_->width(), started);
}
