#include "app/PanelPlacement.h"

#include <gtest/gtest.h>

using namespace PanelPlacement;

namespace {

Items With(InterfaceMode mode, std::initializer_list<Item> checked = {},
           std::initializer_list<Item> unchecked = {}) {
    Items items = Items::Defaults();
    items.Checked[ManyWindows] = mode == InterfaceMode::ManyWindows;
    items.Checked[Standard] = mode == InterfaceMode::Standard;
    for (Item item : checked)
        items.Checked[item] = true;
    for (Item item : unchecked)
        items.Checked[item] = false;
    return items;
}

} // namespace

TEST(PanelPlacement, CombinationItemsAndTheirLimits) {
    // "None" in the log page unchecks all five combination items.
    Items none = With(InterfaceMode::NonStandard, {InLogNone, AndWww1, AndWww2, AndTelnet2}, {InLogPrevious});
    Plan plan = Arrange(none, {});
    for (Item item : {AndWww1, AndTelnet1, AndStatistic1, AndWww2, AndTelnet2})
        EXPECT_FALSE(plan.After.On(item)) << item;
    EXPECT_FALSE(plan.LogDopPanel0) << "nothing under the log grid";

    // The cluster panel instead of the map cannot also be combined under the log.
    Items telnet = With(InterfaceMode::NonStandard, {MapTelnet, AndTelnet1}, {MapStatistic});
    plan = Arrange(telnet, {});
    EXPECT_FALSE(plan.After.On(AndTelnet1));
    EXPECT_FALSE(plan.After.Enabled[AndTelnet1]);
    EXPECT_EQ(plan.Where[TelnetPanel], Place::MapArea);
    EXPECT_FALSE(plan.TabVisible[TelnetTab]);
    EXPECT_FALSE(plan.After.Enabled[InLogTelnet]);

    // A panel shown in the log page is never combined a second time.
    Items twice = With(InterfaceMode::Standard, {InLogWww, AndWww2}, {InLogPrevious});
    plan = Arrange(twice, {});
    EXPECT_FALSE(plan.After.On(AndWww2));
    EXPECT_EQ(plan.Where[WwwPanel], Place::LogDopPanel);

    // Standard interface: its own combination submenu, not the other.
    plan = Arrange(With(InterfaceMode::Standard), {});
    EXPECT_TRUE(plan.After.Enabled[SubStandard]);
    EXPECT_FALSE(plan.After.Enabled[SubNotStandard]);
    EXPECT_EQ(plan.Where[TelnetPanel], Place::LogDopPanel1) << "the designed default: telnet under the log";
    EXPECT_EQ(plan.Where[PreviousPanel], Place::LogDopPanel);
    EXPECT_TRUE(plan.LogDopPanel0 && plan.LogDopPanel && plan.LogDopPanel1);
}

TEST(PanelPlacement, TabsPerInterface) {
    struct Case {
        const char* what;
        InterfaceMode mode;
        World world;
        std::initializer_list<Item> checked;
        std::initializer_list<Item> unchecked;
        Tab tab;
        bool visible;
    };
    const World statisticsWindow{false, false, false, false, false, true};
    const Case cases[] = {
        {"standard: Statistic tab as chosen",
         InterfaceMode::Standard,
         {},
         {TabStatistic},
         {},
         StatisticTab,
         true},
        {"standard: not while the statistics window shows",
         InterfaceMode::Standard,
         statisticsWindow,
         {TabStatistic},
         {},
         StatisticTab,
         false},
        {"non-standard: never",
         InterfaceMode::NonStandard,
         {},
         {TabStatistic},
         {MapStatistic},
         StatisticTab,
         false},
        {"many windows: never", InterfaceMode::ManyWindows, {}, {TabStatistic}, {}, StatisticTab, false},
        {"awards panel under the log keeps its tab",
         InterfaceMode::Standard,
         {},
         {InLogAwards},
         {},
         AwardsTab,
         true},
        {"previous contacts under the log lose their tab",
         InterfaceMode::Standard,
         {},
         {},
         {},
         PreviousTab,
         false},
        {"previous contacts tab as chosen",
         InterfaceMode::Standard,
         {},
         {InLogNone},
         {InLogPrevious},
         PreviousTab,
         true},
        {"previous contacts tab switched off",
         InterfaceMode::Standard,
         {},
         {InLogNone},
         {InLogPrevious, TabPrevious},
         PreviousTab,
         false},
        {"many windows: previous contacts under the log",
         InterfaceMode::ManyWindows,
         {},
         {TabPrevious},
         {},
         PreviousTab,
         false},
        {"many windows: telnet cluster in its window",
         InterfaceMode::ManyWindows,
         {},
         {TabTelnet},
         {},
         TelnetTab,
         false},
    };
    for (const Case& c : cases) {
        const Plan plan = Arrange(With(c.mode, c.checked, c.unchecked), c.world);
        EXPECT_EQ(plan.TabVisible[c.tab], c.visible) << c.what;
    }
    const Plan awards = Arrange(With(InterfaceMode::Standard, {InLogAwards}, {InLogPrevious}), {});
    EXPECT_EQ(awards.Where[AwardsPanel], Place::LogDopPanel);
    const Plan many = Arrange(With(InterfaceMode::ManyWindows), {});
    EXPECT_EQ(many.Where[PreviousPanel], Place::LogDopPanel);
    EXPECT_EQ(many.Where[TelnetPanel], Place::OwnWindow);
    EXPECT_FALSE(many.After.Enabled[Standard]);
    EXPECT_FALSE(many.After.Enabled[SubInLog]);
}

// A "Show tabs" item is offered only while its tab can show: a panel placed under the log
// or in the map area has no tab, so its item is disabled there, and its choice is kept.
TEST(PanelPlacement, ShowTabsItemsOfferOnlyTabsThatCanShow) {
    struct Case {
        const char* what;
        InterfaceMode mode;
        std::initializer_list<Item> checked;
        std::initializer_list<Item> unchecked;
        bool www, telnet, previous, statistic; // enabled
    };
    const Case cases[] = {
        {"standard as designed: previous contacts and telnet under the log", InterfaceMode::Standard, {}, {}, true,
         false, false, true},
        {"standard, nothing under the log", InterfaceMode::Standard, {InLogNone}, {InLogPrevious}, true, true, true,
         true},
        {"standard, www under the log", InterfaceMode::Standard, {InLogWww}, {InLogPrevious, AndTelnet2}, false, true,
         true, true},
        {"non-standard, telnet instead of the map", InterfaceMode::NonStandard, {MapTelnet, InLogNone},
         {MapStatistic, InLogPrevious}, true, false, true, false},
        {"many windows: cluster windows follow their items", InterfaceMode::ManyWindows, {}, {}, true, true, false,
         false},
    };
    for (const Case& c : cases) {
        const Items menu = With(c.mode, c.checked, c.unchecked);
        const Plan plan = Arrange(menu, {});
        EXPECT_EQ(plan.After.Enabled[TabWww], c.www) << c.what;
        EXPECT_EQ(plan.After.Enabled[TabTelnet], c.telnet) << c.what;
        EXPECT_EQ(plan.After.Enabled[TabPrevious], c.previous) << c.what;
        EXPECT_EQ(plan.After.Enabled[TabStatistic], c.statistic) << c.what;
        // The operator's choices stay as they were, to count again once the tab can show.
        for (Item item : {TabWww, TabTelnet, TabPrevious, TabStatistic})
            EXPECT_EQ(plan.After.On(item), menu.On(item)) << c.what << " " << item;
    }
}

TEST(PanelPlacement, MapArea) {
    // With the map in its own window the bar and the map area go and "Find on Map" is disabled.
    MapPlan plan = ArrangeMap(With(InterfaceMode::NonStandard, {Map1}), false);
    EXPECT_EQ(plan.Where, GlobePlace::MapWindow);
    EXPECT_FALSE(plan.MapBarVisible || plan.MapAreaVisible || plan.FindOnMapEnabled ||
                 plan.ShowWorldMapEnabled);
    // "Dx cluster panel" instead of the map with "Find on Map" off: the globe goes into the cluster's Map
    // tab.
    plan = ArrangeMap(With(InterfaceMode::NonStandard, {MapTelnet}, {FindOnMap}), false);
    EXPECT_EQ(plan.Where, GlobePlace::MapTab);
    EXPECT_TRUE(plan.MapTabVisible);
    // Standard interface: the map area only with "None" in the log page.
    plan = ArrangeMap(With(InterfaceMode::Standard), false);
    EXPECT_FALSE(plan.MapAreaVisible);
    EXPECT_FALSE(plan.FindOnMapEnabled);
    plan = ArrangeMap(With(InterfaceMode::Standard, {InLogNone}), false);
    EXPECT_TRUE(plan.MapAreaVisible && plan.FindOnMapEnabled);
    // Non-standard with the world map chosen: it fills the area.
    plan = ArrangeMap(With(InterfaceMode::NonStandard, {ShowWorldMap}), false);
    EXPECT_TRUE(plan.MapAreaVisible && plan.GlobeFills);
    EXPECT_EQ(ArrangeMap(With(InterfaceMode::NonStandard), true).Where, GlobePlace::DigiWindow);

    GlobeSizeInput size;
    size.Mode = InterfaceMode::NonStandard;
    size.PanelWidth = 300;
    size.GlobeMax = true;
    EXPECT_EQ(SizeMapPanel(size).Height, 300) << "Globe Max: square";
    size.GlobeMax = false;
    EXPECT_EQ(SizeMapPanel(size).Height, 214);
    size.Mode = InterfaceMode::Standard;
    EXPECT_EQ(SizeMapPanel(size).Height, -1) << "no rule in the standard interface";
}

TEST(PanelPlacement, StoredNamesPerInterface) {
    EXPECT_STREQ(WindowPositionNames(InterfaceMode::Standard).Left, "ConstraintsLeft");
    EXPECT_STREQ(WindowPositionNames(InterfaceMode::NonStandard).Height, "ConstraintsHeightNoStOld");
    EXPECT_STREQ(WindowPositionNames(InterfaceMode::ManyWindows).Top, "ConstraintsTopNoSt2");
    EXPECT_STREQ(LogDopPanel0HeightName(InterfaceMode::ManyWindows), "LogDopPanel0HeightNoSt2");
    EXPECT_STREQ(LogDopPanel1HeightName(InterfaceMode::ManyWindows), "LogDopPanel1HeightNoSt");
    EXPECT_EQ(ModeOf(With(InterfaceMode::ManyWindows, {Standard})), InterfaceMode::ManyWindows)
        << "many windows wins over the standard item";
}

// Items that cannot act in an interface are greyed: the standard interface has no map area that
// takes a panel, and its cluster "Map" page takes the globe only while the map area does not want it.
TEST(PanelPlacement, InsteadOfTheMapItemsActOnlyWhereTheyCan) {
    const struct {
        const char* what;
        Items menu;
        bool others;  // www, previous contacts, statistic
        bool cluster; // "Dx cluster panel" and "Show world map"
    } cases[] = {
        {"standard, map wanted", With(InterfaceMode::Standard), false, false},
        {"standard, no map wanted", With(InterfaceMode::Standard, {}, {FindOnMap}), false, true},
        {"non-standard", With(InterfaceMode::NonStandard, {ShowWorldMap}, {MapStatistic}), true, true},
    };
    for (const auto& c : cases) {
        const Plan plan = Arrange(c.menu, {});
        for (Item item : {MapWww, MapPrevious, MapStatistic})
            EXPECT_EQ(plan.After.Enabled[item], c.others) << c.what << " " << item;
        for (Item item : {MapTelnet, ShowWorldMap})
            EXPECT_EQ(plan.After.Enabled[item], c.cluster) << c.what << " " << item;
    }
}
