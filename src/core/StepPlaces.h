#pragma once

#include "core/StepPlace.h"

// The places of the start-up and the shut-down, in the order they run. The
// main window fills its own places; the others are where the modules of
// later subsystems add their steps, each with the error policy of its place.
// Orders are spaced so that a module can define a place of its own between
// two of these without changing this list.

namespace StartupPlace {

using enum StepFlow;
using enum StepGuard;

inline constexpr StepPlace AutoUpdateFiles{Startup, 100, "auto-update files", Guarded};
inline constexpr StepPlace Proxy{Startup, 200, "proxy", Unguarded};
// Printer-port objects of the antenna switch and the PTT.
inline constexpr StepPlace PortObjects{Startup, 300, "port objects", Guarded};
// The band table file.
inline constexpr StepPlace BandTable{Startup, 400, "band table", Guarded};
inline constexpr StepPlace SplashLine{Startup, 500, "splash line", Unguarded};
// The stored window colour.
inline constexpr StepPlace WindowColor{Startup, 600, "window colour", Guarded};
// The name and city suggestion grids under their fields.
inline constexpr StepPlace SuggestionGrids{Startup, 700, "suggestion grids", Unguarded};
inline constexpr StepPlace DisableWindow{Startup, 800, "disable window", Unguarded};
// The system-wide hot key of EmptyQSO.
inline constexpr StepPlace EmptyQsoHotKey{Startup, 900, "EmptyQSO hot key", Guarded};
inline constexpr StepPlace SplashLineAgain{Startup, 1000, "splash line again", Unguarded};
inline constexpr StepPlace ClipboardWatcher{Startup, 1100, "clipboard watcher", Guarded};
// The locator, distance and azimuth helper.
inline constexpr StepPlace DistanceClass{Startup, 1200, "distance class", Guarded};
// The cluster client's line lists, then the QSL-sent box's default.
inline constexpr StepPlace ClusterLists{Startup, 1300, "cluster lists and QSL sent", Unguarded};
inline constexpr StepPlace ToolsMenu{Startup, 1400, "mode table and tools menu", Guarded};
// The band list of the entry panel.
inline constexpr StepPlace BandList{Startup, 1500, "band list", Guarded};
// The cluster node list.
inline constexpr StepPlace NodeList{Startup, 1600, "node list", Guarded};
// The stored order of the entry fields.
inline constexpr StepPlace FieldOrder{Startup, 1700, "field order", Guarded};
// The antenna switch ports.
inline constexpr StepPlace AntennaSwitch{Startup, 1800, "antenna switch", Guarded};
inline constexpr StepPlace LastBand{Startup, 1900, "last band", Guarded};
// The antenna of the last band.
inline constexpr StepPlace BandAntenna{Startup, 2000, "band antenna", Guarded};
inline constexpr StepPlace AwardLabelColor{Startup, 2100, "award label colour", Unguarded};
// The outside program linked at start.
inline constexpr StepPlace ExternalProgram{Startup, 2200, "outside program", Guarded};
inline constexpr StepPlace AdifAtExit{Startup, 2300, "ADIF at exit", Unguarded};
inline constexpr StepPlace Language{Startup, 2400, "language", Unguarded};
// The outside audio recorder told of the start.
inline constexpr StepPlace AudioRecorder{Startup, 2500, "audio recorder", Unguarded};
// The day and night shading of the map.
inline constexpr StepPlace GlobeShadow{Startup, 2600, "map shading", Guarded};
// The tools started with the program.
inline constexpr StepPlace AutoStartTools{Startup, 2700, "auto-start tools", Unguarded};
// The multi-user LAN client.
inline constexpr StepPlace LanClient{Startup, 2800, "LAN client", Unguarded};
inline constexpr StepPlace InterfaceMode{Startup, 2900, "interface mode", Unguarded};
inline constexpr StepPlace CtyFile{Startup, 3000, "CTY.DAT", Guarded};
inline constexpr StepPlace ClusterCallsignInfo{Startup, 3100, "cluster call information", Guarded};
inline constexpr StepPlace OpenDatabases{Startup, 3200, "open data bases", Unguarded};
inline constexpr StepPlace LogSelection{Startup, 3300, "log selection", Guarded};
// The rig link and its RF power.
inline constexpr StepPlace RigLink{Startup, 3400, "rig link", Guarded};
inline constexpr StepPlace EnableWindow{Startup, 3500, "enable window and grid layouts", Guarded};
inline constexpr StepPlace CountryTable{Startup, 3600, "country table", Guarded};
inline constexpr StepPlace UniqueCallTable{Startup, 3700, "unique-call table", Guarded};
inline constexpr StepPlace ProvinceTable{Startup, 3800, "province table", Guarded};
inline constexpr StepPlace FriendList{Startup, 3900, "friend list", Guarded};
inline constexpr StepPlace PzkUserList{Startup, 4000, "PZK user list", Guarded};
inline constexpr StepPlace LotwUserList{Startup, 4100, "LoTW user list", Guarded};
inline constexpr StepPlace QslColors{Startup, 4200, "QSL colours", Guarded};
inline constexpr StepPlace EqslUserList{Startup, 4300, "eQSL user list", Guarded};
inline constexpr StepPlace CurrentLog{Startup, 4400, "current log", Guarded};
// The windows chosen for start-up.
inline constexpr StepPlace StartupWindows{Startup, 4500, "start-up windows", Guarded};
inline constexpr StepPlace Clock{Startup, 4600, "clock", Unguarded};
// The band map's band and spot filters.
inline constexpr StepPlace SpotBand{Startup, 4700, "spot band", Guarded};
// One read of the rig; the main window's clock runs this place again at every tick.
inline constexpr StepPlace RigRefresh{Startup, 4800, "rig refresh", Guarded};
inline constexpr StepPlace InternetUpdateChecks{Startup, 4900, "internet update checks", Unguarded};
// Each list and version check on the Internet, guarded on its own.
inline constexpr StepPlace InternetUpdateCheck{Startup, 4950, "internet update check", Guarded};
inline constexpr StepPlace KeyboardPrefixes{Startup, 5000, "keyboard-layout prefixes", Guarded};
inline constexpr StepPlace RbnTerritories{Startup, 5100, "reverse-beacon territories", Guarded};
// The clock synchronised from the network.
inline constexpr StepPlace NetworkClock{Startup, 5200, "network clock", Guarded};
inline constexpr StepPlace CloseSplash{Startup, 5300, "close splash", Guarded};
inline constexpr StepPlace DeveloperItems{Startup, 5400, "developer items", Unguarded};

} // namespace StartupPlace

namespace ShutdownPlace {

using enum StepFlow;
using enum StepGuard;

inline constexpr StepPlace StopClock{Shutdown, 100, "stop clock", Unguarded};
inline constexpr StepPlace BackupChoice{Shutdown, 200, "backup choice", Unguarded};
// The outside-program link disconnected.
inline constexpr StepPlace OutsideProgramLink{Shutdown, 300, "outside-program link", Unguarded};
inline constexpr StepPlace WindowColor{Shutdown, 400, "window colour", Unguarded};
// The DDE, telnet, CW Skimmer and reverse-beacon links closed.
inline constexpr StepPlace ClusterConnections{Shutdown, 500, "cluster connections", Guarded};
inline constexpr StepPlace Language{Shutdown, 600, "language", Guarded};
// Windows that took the rig over give it back its frequency and mode while
// the rig link is still open.
inline constexpr StepPlace RigGivenBack{Shutdown, 650, "rig given back", Guarded};
// The map, propagation and rig servers released.
inline constexpr StepPlace OutsideServers{Shutdown, 700, "outside servers", Guarded};
inline constexpr StepPlace LanClient{Shutdown, 800, "LAN client", Guarded};
// The contest, statistics, call-sign list, digital-mode and other windows closed;
// then the main window closes the dialogs still open.
inline constexpr StepPlace ChildWindows{Shutdown, 900, "child windows", Guarded};
inline constexpr StepPlace CloseLog{Shutdown, 1000, "close log", Guarded};
inline constexpr StepPlace SettingsFiles{Shutdown, 1100, "settings files", Guarded};
inline constexpr StepPlace AwardLabelColor{Shutdown, 1200, "award label colour", Guarded};
// The system-wide hot keys released.
inline constexpr StepPlace HotKeys{Shutdown, 1300, "hot keys", Unguarded};
inline constexpr StepPlace GridLayouts{Shutdown, 1400, "grid layouts", Unguarded};
inline constexpr StepPlace AdifAtExit{Shutdown, 1500, "ADIF at exit", Guarded};

} // namespace ShutdownPlace
