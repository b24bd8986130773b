/*
 * Works out the layout of the main window from the menu items and a few facts about other windows,
 * without touching a widget. Arrange copies the menu, corrects its ticks and enabled flags, and
 * gives the panels their places and the tabs their visibility; later steps overwrite earlier ones,
 * so their order is part of the result. ArrangeMap places the globe from the same items, and
 * SizeMapPanel finds the height of its panel. Results are returned by value and no state is kept
 * between calls.
 */
#include "app/PanelPlacement.h"

#include <algorithm>

namespace PanelPlacement {

// These ticks give the standard interface, with the previous contacts under the log and the telnet
// panel combined with them.
Items Items::Defaults() {
    Items items;
    items.Enabled.fill(true);
    for (Item item :
         {Standard, TabWww, TabTelnet, TabPrevious, InLogPrevious, AndTelnet2, MapStatistic, FindOnMap})
        items.Checked[item] = true;
    return items;
}

// ManyWindows wins over Standard when both are ticked; with neither ticked the result is
// NonStandard.
InterfaceMode ModeOf(const Items& items) {
    if (items.On(ManyWindows))
        return InterfaceMode::ManyWindows;
    return items.On(Standard) ? InterfaceMode::Standard : InterfaceMode::NonStandard;
}

namespace {

void Enable(Items& items, std::initializer_list<Item> list, bool on) {
    for (Item item : list)
        items.Enabled[item] = on;
}

void Uncheck(Items& items, std::initializer_list<Item> list) {
    for (Item item : list)
        items.Checked[item] = false;
}

Tab HomeTab(Panel panel) {
    switch (panel) {
    case WwwPanel:
        return WwwTab;
    case TelnetPanel:
        return TelnetTab;
    case PreviousPanel:
        return PreviousTab;
    case AwardsPanel:
        return AwardsTab;
    case StatisticPanel:
    // PanelCount is only listed to complete the switch; it shares the fall-back below.
    case PanelCount:
        break;
    }
    return StatisticTab;
}

} // namespace

Plan Arrange(const Items& menu, const World& world) {
    Plan plan;
    Items& items = plan.After;
    // The copy brings along the enabled flags of the menu passed in, perhaps left by an earlier
    // arrangement. That is why the steps below set many flags in both directions instead of only
    // clearing them.
    items = menu;
    plan.Where.fill(Place::Home);
    plan.TabVisible.fill(true);
    const InterfaceMode mode = ModeOf(menu);
    const bool many = mode == InterfaceMode::ManyWindows;
    items.Enabled[Standard] = !many;

    // The many-windows interface: the log in its own window with the previous
    // contacts under the grid, the cluster panels in windows of their own when their tabs are wanted.
    bool wwwWindow = world.WwwWindowExists;
    bool telnetWindow = world.TelnetWindowExists;
    if (many) {
        // SubInLog is disabled for this interface further down, which skips the whole in-log step,
        // so the values set here stand.
        plan.LogDopPanel0 = plan.LogDopPanel = true;
        plan.Where[PreviousPanel] = Place::LogDopPanel;
        plan.TabVisible[PreviousTab] = false;
        wwwWindow = items.On(TabWww);
        telnetWindow = items.On(TabTelnet);
    } else {
        wwwWindow = telnetWindow = false;
    }

    Enable(items, {TabPrevious, TabStatistic}, true);
    // With no panel under the log there is nothing to combine with, so the combination items lose
    // their ticks.
    if (items.On(InLogNone)) {
        Uncheck(items, {AndWww1, AndTelnet1, AndStatistic1, AndWww2, AndTelnet2});
    } else {
        // A panel is never shown twice in the log page.
        if (items.On(InLogWww))
            Uncheck(items, {AndWww1, AndWww2});
        if (items.On(InLogTelnet))
            Uncheck(items, {AndTelnet1, AndTelnet2});
    }
    if (many) {
        Enable(items, {SubInsteadOfMap, SubInLog}, false);
    } else {
        Enable(items, {SubInsteadOfMap, SubInLog}, true);
        const bool standard = mode == InterfaceMode::Standard;
        // The combination items ending in 1 belong to the non-standard interface and those ending
        // in 2 to the standard one, so the two sets are not enabled together.
        Enable(items, {SubNotStandard, AndWww1, AndTelnet1}, !standard);
        items.Enabled[AndStatistic1] = !standard;
        Enable(items, {SubStandard, AndWww2, AndTelnet2}, standard);
    }
    // Only the non-standard interface has a map area that takes a panel; the standard one has the
    // cluster's "Map" page for the globe, which the map area leaves while it does not want the globe.
    const bool noMapWanted = !items.On(FindOnMap);
    Enable(items, {MapWww, MapPrevious, MapStatistic}, mode == InterfaceMode::NonStandard);
    // MapTelnet stays open to the other interfaces while FindOnMap is off, because ArrangeMap can
    // then put the globe on the map tab.
    items.Enabled[MapTelnet] = mode == InterfaceMode::NonStandard || noMapWanted;
    if (mode == InterfaceMode::Standard && !noMapWanted)
        items.Enabled[ShowWorldMap] = false;
    // A panel chosen for the map area cannot be combined.
    if (items.On(MapStatistic))
        items.Enabled[AndStatistic1] = false;
    // This must follow the enabling by interface above, which would otherwise open AndWww1 again.
    if (items.On(MapWww)) {
        items.Enabled[AndWww1] = false;
        items.Checked[AndWww1] = false;
    }
    if (items.On(MapTelnet)) {
        items.Enabled[AndTelnet1] = false;
        items.Checked[AndTelnet1] = false;
    }
    plan.TabVisible[StatisticTab] = items.On(TabStatistic);
    if (wwwWindow) {
        plan.Where[WwwPanel] = Place::OwnWindow;
        plan.TabVisible[WwwTab] = false;
    } else {
        plan.TabVisible[WwwTab] = items.On(TabWww);
    }
    if (telnetWindow) {
        plan.Where[TelnetPanel] = Place::OwnWindow;
        plan.TabVisible[TelnetTab] = false;
    } else {
        plan.TabVisible[TelnetTab] = items.On(TabTelnet);
    }
    // The many-windows interface has already hidden this tab, and TabPrevious must not bring it
    // back.
    if (!many)
        plan.TabVisible[PreviousTab] = items.On(TabPrevious);
    if (world.AwardsExtrasExists)
        plan.Where[AwardsPanel] = Place::OwnWindow;
    // An in-log item that an earlier map choice disabled is opened again here, before the present
    // choice disables its own.
    Enable(items, {InLogWww, InLogTelnet, InLogPrevious, InLogAwards}, true);

    if (mode == InterfaceMode::NonStandard) {
        // The statistics panel is placed in the map area when it is chosen there, and also when
        // the map itself is not wanted there or is shown elsewhere. ShowStatisticInMapArea is set
        // only in the first case.
        if (items.On(MapStatistic) || items.On(Map1) || !items.On(FindOnMap) || world.MMvariVisible) {
            if (items.On(ShowWorldMap))
                items.Enabled[ShowWorldMap] = false;
            items.Enabled[AndStatistic1] = false;
            plan.Where[StatisticPanel] = Place::MapArea;
            plan.MapAreaTaken = true;
            plan.TabVisible[StatisticTab] = false;
            plan.ShowStatisticInMapArea = items.On(MapStatistic);
        }
        const std::pair<Item, std::pair<Panel, Item>> mapChoices[] = {
            {MapWww, {WwwPanel, InLogWww}},
            {MapTelnet, {TelnetPanel, InLogTelnet}},
            {MapPrevious, {PreviousPanel, InLogPrevious}}};
        // The first ticked choice wins, in the order of the table. Its in-log item is disabled,
        // since a panel has only one place at a time.
        for (const auto& [choice, target] : mapChoices) {
            if (!items.On(choice))
                continue;
            plan.Where[target.first] = Place::MapArea;
            plan.TabVisible[HomeTab(target.first)] = false;
            plan.MapAreaTaken = true;
            items.Enabled[target.second] = false;
            break;
        }
    }

    if (items.Enabled[SubInLog]) {
        const std::pair<Item, Panel> combined[] = {
            {AndWww1, WwwPanel}, {AndTelnet1, TelnetPanel}, {AndWww2, WwwPanel}, {AndTelnet2, TelnetPanel}};
        for (const auto& [item, panel] : combined) {
            if (!items.Active(item))
                continue;
            plan.LogDopPanel0 = plan.LogDopPanel1 = true;
            plan.Where[panel] = Place::LogDopPanel1;
            plan.TabVisible[HomeTab(panel)] = false;
        }
        const std::pair<Item, Panel> inLog[] = {{InLogWww, WwwPanel},
                                                {InLogTelnet, TelnetPanel},
                                                {InLogPrevious, PreviousPanel},
                                                {InLogAwards, AwardsPanel}};
        // One panel at most goes to LogDopPanel, the first active one in the order of the table.
        // With Items::Defaults that is PreviousPanel, while AndTelnet2 has just sent TelnetPanel
        // to LogDopPanel1; the tabs of both are then hidden.
        const auto chosen = std::find_if(std::begin(inLog), std::end(inLog),
                                         [&items](const auto& entry) { return items.Active(entry.first); });
        if (chosen != std::end(inLog)) {
            plan.LogDopPanel0 = plan.LogDopPanel = true;
            plan.LogDopPanel1Fills = false;
            // For the awards panel this replaces the OwnWindow place it may have been given above.
            plan.Where[chosen->second] = Place::LogDopPanel;
            if (chosen->second != AwardsPanel)
                plan.TabVisible[HomeTab(chosen->second)] = false;
        } else if (plan.LogDopPanel1) {
            plan.LogDopPanel1Fills = true;
        }
    }
    // The Statistic tab only in the standard interface, and not while the statistics window shows it.
    if (mode != InterfaceMode::Standard || world.StatisticsWindowVisible)
        plan.TabVisible[StatisticTab] = false;
    // A "Show tabs" item offers its tab only while its panel can be there: a panel
    // placed under the log or in the map area, or a tab this interface never shows,
    // leaves it disabled (its menu then shows no mark; the choice is kept).
    const std::pair<Item, Panel> tabItems[] = {
        {TabWww, WwwPanel}, {TabTelnet, TelnetPanel}, {TabPrevious, PreviousPanel}, {TabStatistic, StatisticPanel}};
    for (const auto& [item, panel] : tabItems) {
        const Place place = plan.Where[panel];
        // OwnWindow does not count as elsewhere: in the many-windows interface TabWww and
        // TabTelnet decide whether those windows are wanted, so they must stay enabled.
        const bool elsewhere = place == Place::LogDopPanel || place == Place::LogDopPanel1 || place == Place::MapArea;
        const bool never = panel == StatisticPanel && mode != InterfaceMode::Standard;
        items.Enabled[item] = !elsewhere && !never;
    }
    return plan;
}

MapPlan ArrangeMap(const Items& menu, bool mmvariVisible) {
    MapPlan plan;
    const auto inDigiWindow = [&plan] {
        plan.FindOnMapEnabled = false;
        plan.MapBarVisible = false;
        plan.MapAreaVisible = false;
        plan.Where = GlobePlace::DigiWindow;
        plan.ScaleZero = true;
    };
    // A visible MMvari takes the globe whether or not Map1 is ticked; only without it does Map1
    // send the globe to the map window.
    if (menu.On(Map1)) {
        if (mmvariVisible) {
            inDigiWindow();
        } else {
            plan.MapAreaVisible = plan.MapBarVisible = false;
            plan.FindOnMapEnabled = false;
            plan.Where = GlobePlace::MapWindow;
            plan.ShowWorldMapEnabled = false;
            plan.ScaleZero = true;
        }
        return plan;
    }
    if (mmvariVisible) {
        inDigiWindow();
        return plan;
    }
    const bool find = menu.On(FindOnMap);
    plan.MapBarVisible = find;
    if (ModeOf(menu) == InterfaceMode::Standard) {
        plan.MapBarVisible = true;
        // A panel under the log and the map area exclude each other here. With Items::Defaults
        // InLogNone is not ticked, so the area is hidden and FindOnMap disabled, although
        // FindOnMap is ticked.
        plan.MapAreaVisible = menu.On(InLogNone) && find;
        plan.FindOnMapEnabled = menu.On(InLogNone);
    } else {
        if (!menu.On(ShowWorldMap) && find)
            plan.GlobeFills = false;
        // The many-windows interface takes this branch too.
        plan.MapAreaVisible = menu.On(ShowWorldMap) && find;
        plan.FindOnMapEnabled = true;
    }
    // With FindOnMap off, both branches above have hidden the map area, so the globe can move to
    // the map tab in any interface.
    if (menu.On(MapTelnet) && !find) {
        plan.GlobeFills = true;
        plan.Where = GlobePlace::MapTab;
        plan.MapTabVisible = true;
    }
    return plan;
}

GlobeSize SizeMapPanel(const GlobeSizeInput& input) {
    GlobeSize size;
    if (input.MapWindowVisible || input.MMvariMap || input.Mode == InterfaceMode::Standard ||
        input.ShowWorldMap)
        return size;
    // Set before the next return, so the caller learns it even when Height keeps its default.
    size.GlobeMaxEnabled = input.Globe;
    if ((input.Map1 && input.MMvariMap) || !input.FindOnMap)
        return size;
    // An enlarged globe gets a square panel: a PanelWidth of 300 gives a height of 300, while
    // without GlobeMax, or without the globe, it is 214.
    size.Height = input.Globe && input.GlobeMax && size.GlobeMaxEnabled ? input.PanelWidth : 214;
    return size;
}

// The names come in the order left, top, width, height. Each interface has its own four, so values
// kept under them do not mix.
PositionNames WindowPositionNames(InterfaceMode mode) {
    switch (mode) {
    case InterfaceMode::ManyWindows:
        return {"ConstraintsLeftNoSt2", "ConstraintsTopNoSt2", "ConstraintsWidthNoSt2",
                "ConstraintsHeightNoSt2"};
    case InterfaceMode::NonStandard:
        return {"ConstraintsLeftNoStOld", "ConstraintsTopNoStOld", "ConstraintsWidthNoStOld",
                "ConstraintsHeightNoStOld"};
    case InterfaceMode::Standard:
        break;
    }
    return {"ConstraintsLeft", "ConstraintsTop", "ConstraintsWidth", "ConstraintsHeight"};
}

const char* LogDopPanel0HeightName(InterfaceMode mode) {
    switch (mode) {
    case InterfaceMode::ManyWindows:
        return "LogDopPanel0HeightNoSt2";
    case InterfaceMode::NonStandard:
        return "LogDopPanel0HeightNoSt";
    case InterfaceMode::Standard:
        break;
    }
    return "LogDopPanel0HeightSt";
}

const char* LogDopPanel1HeightName(InterfaceMode mode) {
    // Unlike the height name of LogDopPanel0, this one is shared by the non-standard and
    // many-windows interfaces, so a height kept under it counts for both.
    return mode == InterfaceMode::Standard ? "LogDopPanel1HeightSt" : "LogDopPanel1HeightNoSt";
}

} // namespace PanelPlacement
