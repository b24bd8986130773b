#pragma once

#include "core/StepPlace.h"

// The places of the start-up and the shut-down, in the order they run. The
// main window fills its own places; the others are where the modules of
// later subsystems add their steps, each with the error policy of its place.
// Orders are spaced so that a module can define a place of its own between
// two of these without changing this list.

namespace StartupPlace {

inline constexpr StepGuard G = StepGuard::Guarded;
inline constexpr StepGuard U = StepGuard::Unguarded;
inline constexpr StepFlow F = StepFlow::Startup;

inline constexpr StepPlace AutoUpdateFiles{F, 100, "auto-update files", G};
inline constexpr StepPlace Proxy{F, 200, "proxy", U};
inline constexpr StepPlace PortObjects{F, 300, "port objects",
                                       G}; // printer-port objects of antenna switch and PTT
inline constexpr StepPlace BandTable{F, 400, "band table", G}; // band table file
inline constexpr StepPlace SplashLine{F, 500, "splash line", U};
inline constexpr StepPlace WindowColor{F, 600, "window colour", G};        // stored window colour
inline constexpr StepPlace SuggestionGrids{F, 700, "suggestion grids", U}; // name and city suggestions
inline constexpr StepPlace DisableWindow{F, 800, "disable window", U};
inline constexpr StepPlace EmptyQsoHotKey{F, 900, "EmptyQSO hot key", G}; // system-wide hot key of EmptyQSO
inline constexpr StepPlace SplashLineAgain{F, 1000, "splash line again", U};
inline constexpr StepPlace ClipboardWatcher{F, 1100, "clipboard watcher", G};
inline constexpr StepPlace DistanceClass{F, 1200, "distance class",
                                         G}; // locator, distance and azimuth helper
// The cluster client's line lists, then the QSL-sent box's default.
inline constexpr StepPlace ClusterLists{F, 1300, "cluster lists and QSL sent", U};
inline constexpr StepPlace ToolsMenu{F, 1400, "mode table and tools menu", G};
inline constexpr StepPlace BandList{F, 1500, "band list", G};           // band list of the entry panel
inline constexpr StepPlace NodeList{F, 1600, "node list", G};           // cluster node list
inline constexpr StepPlace FieldOrder{F, 1700, "field order", G};       // stored entry field order
inline constexpr StepPlace AntennaSwitch{F, 1800, "antenna switch", G}; // antenna switch ports
inline constexpr StepPlace LastBand{F, 1900, "last band", G};
inline constexpr StepPlace BandAntenna{F, 2000, "band antenna", G}; // antenna of the last band
inline constexpr StepPlace AwardLabelColor{F, 2100, "award label colour", U};
inline constexpr StepPlace ExternalProgram{F, 2200, "outside program", G}; // outside program linked at start
inline constexpr StepPlace AdifAtExit{F, 2300, "ADIF at exit", U};
inline constexpr StepPlace Language{F, 2400, "language", U};
inline constexpr StepPlace AudioRecorder{F, 2500, "audio recorder", U};    // the outside audio recorder told
inline constexpr StepPlace GlobeShadow{F, 2600, "map shading", G};         // day and night shading of the map
inline constexpr StepPlace AutoStartTools{F, 2700, "auto-start tools", U}; // tools started with the program
inline constexpr StepPlace LanClient{F, 2800, "LAN client", U};            // multi-user LAN client
inline constexpr StepPlace InterfaceMode{F, 2900, "interface mode", U};
inline constexpr StepPlace CtyFile{F, 3000, "CTY.DAT", G};
inline constexpr StepPlace ClusterCallsignInfo{F, 3100, "cluster call information", G};
inline constexpr StepPlace OpenDatabases{F, 3200, "open data bases", U};
inline constexpr StepPlace LogSelection{F, 3300, "log selection", G};
inline constexpr StepPlace RigLink{F, 3400, "rig link", G}; // rig link and RF power
inline constexpr StepPlace EnableWindow{F, 3500, "enable window and grid layouts", G};
inline constexpr StepPlace CountryTable{F, 3600, "country table", G};
inline constexpr StepPlace UniqueCallTable{F, 3700, "unique-call table", G};
inline constexpr StepPlace ProvinceTable{F, 3800, "province table", G};
inline constexpr StepPlace FriendList{F, 3900, "friend list", G};
inline constexpr StepPlace PzkUserList{F, 4000, "PZK user list", G};
inline constexpr StepPlace LotwUserList{F, 4100, "LoTW user list", G};
inline constexpr StepPlace QslColors{F, 4200, "QSL colours", G};
inline constexpr StepPlace EqslUserList{F, 4300, "eQSL user list", G};
inline constexpr StepPlace CurrentLog{F, 4400, "current log", G};
inline constexpr StepPlace StartupWindows{F, 4500, "start-up windows", G}; // windows chosen for start-up
inline constexpr StepPlace Clock{F, 4600, "clock", U};
inline constexpr StepPlace SpotBand{F, 4700, "spot band", G}; // band map band and spot filters
// One read of the rig; the main window's clock runs this place again at every tick.
inline constexpr StepPlace RigRefresh{F, 4800, "rig refresh", G};
inline constexpr StepPlace InternetUpdateChecks{F, 4900, "internet update checks", U};
// Each list and version check on the Internet, guarded on its own.
inline constexpr StepPlace InternetUpdateCheck{F, 4950, "internet update check", G};
inline constexpr StepPlace KeyboardPrefixes{F, 5000, "keyboard-layout prefixes", G};
inline constexpr StepPlace RbnTerritories{F, 5100, "reverse-beacon territories", G};
inline constexpr StepPlace NetworkClock{F, 5200, "network clock", G}; // clock synchronised from the network
inline constexpr StepPlace CloseSplash{F, 5300, "close splash", G};
inline constexpr StepPlace DeveloperItems{F, 5400, "developer items", U};

} // namespace StartupPlace

namespace ShutdownPlace {

inline constexpr StepGuard G = StepGuard::Guarded;
inline constexpr StepGuard U = StepGuard::Unguarded;
inline constexpr StepFlow F = StepFlow::Shutdown;

inline constexpr StepPlace StopClock{F, 100, "stop clock", U};
inline constexpr StepPlace BackupChoice{F, 200, "backup choice", U};
inline constexpr StepPlace OutsideProgramLink{F, 300, "outside-program link", U}; // link disconnected
inline constexpr StepPlace WindowColor{F, 400, "window colour", U};
// DDE, telnet, CW Skimmer and reverse-beacon links closed.
inline constexpr StepPlace ClusterConnections{F, 500, "cluster connections", G};
inline constexpr StepPlace Language{F, 600, "language", G};
inline constexpr StepPlace OutsideServers{F, 700, "outside servers", G}; // map, propagation and rig servers
inline constexpr StepPlace LanClient{F, 800, "LAN client", G};
// Contest, statistics, call-sign list, digital-mode and other windows closed;
// then the main window closes the dialogs still open.
inline constexpr StepPlace ChildWindows{F, 900, "child windows", G};
inline constexpr StepPlace CloseLog{F, 1000, "close log", G};
inline constexpr StepPlace SettingsFiles{F, 1100, "settings files", G};
inline constexpr StepPlace AwardLabelColor{F, 1200, "award label colour", G};
inline constexpr StepPlace HotKeys{F, 1300, "hot keys", U}; // system-wide hot keys released
inline constexpr StepPlace GridLayouts{F, 1400, "grid layouts", U};
inline constexpr StepPlace AdifAtExit{F, 1500, "ADIF at exit", G};

} // namespace ShutdownPlace
