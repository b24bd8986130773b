#pragma once

#include <QString>

#include <functional>

// What a file bridge reaches of the main window besides the entry.
struct BridgeWindow {
    std::function<void(bool down)> SetConnectButton;
    // The entry takes the rig's frequency and mode again.
    std::function<void()> RefreshFromRig;
    // Whether a process of that program file name runs.
    std::function<bool(const QString& programName)> IsRunning;
};
