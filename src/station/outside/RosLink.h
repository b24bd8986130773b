#pragma once

#include <QString>

#include <functional>

// ROS, a Windows digital-mode program that runs under Wine here: while it
// runs, the entry works in its mode "ROS" and the link button stays down.
// Its contacts come through the clipboard, not through this poll.
class RosLink {
public:
    // The main window parts the poll reaches.
    struct Entry {
        std::function<QString()> Mode;
        std::function<void(const QString& mode)> SetMode;
        // The mode to return to later (TAdm.CurrentModeText).
        std::function<void(const QString& mode)> SaveMode;
        std::function<void(bool down)> SetConnectButton;
        // The entry takes the rig's frequency and mode again.
        std::function<void()> RefreshFromRig;
    };
    using RunningCheck = std::function<bool(const QString& programName)>;

    explicit RosLink(Entry entry, RunningCheck isRunning = {});

    // One poll: the file name of rosPath decides which process is ROS. The
    // mode stays "ROS" when ROS ends; only the button goes up.
    void PollRos(const QString& rosPath);

private:
    Entry entry_;
    RunningCheck isRunning_;
};
