#pragma once

// Steps of the main window's start-up and shut-down that belong to subsystems
// built later (rig, ports, cluster, outside programs, map, awards, on-line
// services). Each does nothing until its subsystem plugs in; a hook that
// fails throws, and the step's own error policy decides what follows.
class SubsystemHooks {
public:
    enum class Step {
        // Start-up.
        PortObjects,          // printer-port objects of the antenna switch and PTT
        BandTable,            // band table file
        WindowColor,          // stored window colour
        SuggestionGrids,      // name and city suggestion grids under their fields
        EmptyQsoHotKey,       // system-wide hot key of EmptyQSO
        ClipboardWatcher,     // clipboard watcher
        DistanceClass,        // locator, distance and azimuth helper
        ClusterLists,         // cluster client line lists
        ToolsMenu,            // mode table and the Tools menu
        BandList,             // band list of the entry panel
        NodeList,             // cluster node list
        FieldOrder,           // stored entry field order
        AntennaSwitch,        // antenna switch ports
        BandAntenna,          // antenna of the last band
        ExternalProgram,      // outside program linked at start
        GlobeShadow,          // day and night shading of the map
        AutoStartTools,       // tools started with the program
        LanClient,            // multi-user LAN client
        ClusterCallsignInfo,  // cluster call information list
        RigLink,              // rig link and RF power
        StartupWindows,       // windows chosen for start-up
        SpotBand,             // band map band and spot filters
        RigRefresh,           // one read of the rig
        InternetUpdateChecks, // list and version update checks
        NetworkClock,         // clock synchronised from the network
        // Commands around the current log.
        LinkedEntryWindows,      // digital-mode and contest windows closed when a log is opened
        LogsConfigurationWindow, // the logs configuration window, shown modally
        ImportFromTextFile,      // the fixed-column text import window, shown modally
        // Shut-down.
        OutsideProgramLink, // outside-program link disconnected
        ClusterConnections, // DDE, telnet, CW Skimmer and reverse-beacon links closed
        OutsideServers,     // map, propagation and rig servers released
        ChildWindows,       // contest, statistics, call-sign list, digital-mode and other windows closed
        HotKeys,            // system-wide hot keys released
        Libraries,          // link, Fldigi and contest plug-in libraries unloaded
    };

    virtual ~SubsystemHooks() = default;
    virtual void Run(Step /*step*/) {}
};
