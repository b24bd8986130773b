#pragma once

#include <array>

// Where the main window's movable panels go, worked out from the layout menu
// items alone, so every rule can be checked without a window. The window
// (MainWindowArranger) applies the plan to its widgets.
namespace PanelPlacement {

enum class InterfaceMode { Standard, NonStandard, ManyWindows };

// The layout menu items and submenus, each with a checked and an enabled state.
enum Item {
    ManyWindows,   // "Many windows interface"
    Standard,      // "Standard interface"
    TabWww,        // "Show tabs": "www DX cluster"
    TabTelnet,     // "Telnet DX cluster"
    TabPrevious,   // "Previous contacts"
    TabStatistic,  // "Statistic"
    InLogWww,      // "Show in the window of Logbook": "www Dx cluster panel"
    InLogTelnet,   // "Telnet Dx cluster panel"
    InLogPrevious, // "Previous contact panel"
    InLogAwards,   // "Awards panel"
    InLogNone,     // "None"
    AndWww1,       // "Not Standard interface": "And www Dx cluster panel"
    AndTelnet1,    // "And Telnet Dx cluster panel"
    AndStatistic1, // "And Statistic panel"
    AndWww2,       // "Standard interface": "And www Dx cluster panel"
    AndTelnet2,    // "And Telnet Dx cluster panel"
    MapWww,        // "Show instead of world map": "www Dx cluster panel"
    MapTelnet,     // "Dx cluster panel"
    MapPrevious,   // "Previous contact panel"
    MapStatistic,  // "Statistic panel"
    ShowWorldMap,  // "Show world map"
    Map1,          // "Show world map in a separate window"
    FindOnMap,     // the entry panel's "Find on Map"
    SubInsteadOfMap,
    SubInLog,
    SubNotStandard,
    SubStandard,
    ItemCount
};

struct Items {
    std::array<bool, ItemCount> Checked{};
    std::array<bool, ItemCount> Enabled{};
    bool On(Item item) const { return Checked[item]; }
    // Counts in the log page only when both enabled and checked.
    bool Active(Item item) const { return Checked[item] && Enabled[item]; }
    // The state of a new window: checked and enabled as designed.
    static Items Defaults();
};

InterfaceMode ModeOf(const Items& items);

// The items that choose the panels under the log ("Show in the window of Logbook" and its two submenus).
constexpr Item kLogPanelItems[] = {InLogWww, InLogTelnet, InLogPrevious, InLogAwards, InLogNone,
                                   AndWww1,  AndTelnet1,  AndStatistic1, AndWww2,     AndTelnet2};
// Their checks; the other items are false.
using LogPanelChoice = std::array<bool, ItemCount>;

enum Panel { WwwPanel, TelnetPanel, PreviousPanel, AwardsPanel, StatisticPanel, PanelCount };
enum class Place { Home, MapArea, LogDopPanel, LogDopPanel1, OwnWindow };
// Pages of the tabbed log area, in their order.
enum Tab { LogTab, PreviousTab, WwwTab, TelnetTab, AwardsTab, StatisticTab, TabCount };

// What the layout needs to know besides the menu.
struct World {
    bool WwwWindowExists = false;
    bool TelnetWindowExists = false;
    bool AwardsExtrasExists = false;
    bool StatisticPageActive = false;
    bool MMvariVisible = false;
    bool StatisticsWindowVisible = false;
};

struct Plan {
    Items After; // the menu items with the layout's own checks and enables
    std::array<Place, PanelCount> Where{};
    std::array<bool, TabCount> TabVisible{};
    bool LogDopPanel0 = false;
    bool LogDopPanel = false;
    bool LogDopPanel1 = false;
    bool LogDopPanel1Fills = false;
    // The map area shows a panel instead of (or with) the globe.
    bool MapAreaTaken = false;
    bool ShowStatisticInMapArea = false;
};

// The placement of both halves of the layout: the mode's own moves and the panels' places.
Plan Arrange(const Items& menu, const World& world);

// Where the globe goes and what the map bar shows.
enum class GlobePlace { MapArea, MapWindow, MapTab, DigiWindow };
struct MapPlan {
    GlobePlace Where = GlobePlace::MapArea;
    bool MapTabVisible = false;
    bool MapBarVisible = false;
    bool MapAreaVisible = false;
    bool GlobeFills = true; // else at the top of the map area
    bool FindOnMapEnabled = true;
    bool ShowWorldMapEnabled = true;
    bool ScaleZero = false;
};
MapPlan ArrangeMap(const Items& menu, bool mmvariVisible);

// The globe's height in the map area: square with "Globe" and "Globe Max",
// else 214; nothing to set when no height rule applies.
struct GlobeSizeInput {
    bool MapWindowVisible = false;
    bool MMvariMap = false;
    InterfaceMode Mode = InterfaceMode::Standard;
    bool ShowWorldMap = false;
    bool Map1 = false;
    bool FindOnMap = true;
    bool Globe = true;
    bool GlobeMax = false;
    int PanelWidth = 0;
};
struct GlobeSize {
    bool GlobeMaxEnabled = false;
    int Height = -1; // -1: leave as it is
};
GlobeSize SizeMapPanel(const GlobeSizeInput& input);

// The stored names of the main window's position and size in each interface.
struct PositionNames {
    const char* Left;
    const char* Top;
    const char* Width;
    const char* Height;
};
PositionNames WindowPositionNames(InterfaceMode mode);
// The stored heights of the log page's extra panels in each interface.
const char* LogDopPanel0HeightName(InterfaceMode mode);
const char* LogDopPanel1HeightName(InterfaceMode mode);

} // namespace PanelPlacement
