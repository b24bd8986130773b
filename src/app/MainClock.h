#pragma once

#include "contest/ContestTimeRules.h"
#include "contest/ContestTour.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the main window's one-second clock computes at each tick: the UTC, local
// and DX local clocks, the QSO time in real-time mode and the contest tour
// countdown. The window owns the timer, shows the reading, copies the DX
// local time and the tour into TAdm and then asks the rig panel to refresh.
class MainClock {
public:
    // FDxTimeDiff while no territory is known.
    static constexpr double UnknownTimeDiff = 99999.0;
    // Ticks a started cluster command line may stay untouched.
    static constexpr int ClusterTypingHoldTicks = 10;

    struct Inputs {
        double DxTimeDiff = UnknownTimeDiff; // FDxTimeDiff, hours
        bool WorkInRealTime = true;          // check box WorkInRealTime
        bool ContestCountdown = false;       // digital-mode window open with "ContestMode" on
        ContestTimeRules Contest;            // rules of the contest in use
    };

    struct Reading {
        QDateTime Utc;   // FUtcTime
        QDateTime Local; // FLocalTime
        QString UtcText;
        QString LocalText;
        QString RemoteText;
        // The entered call's local time: a time of day on 30 December 1899 (a
        // day fraction); invalid, the 0 of "cannot be computed", for offsets
        // of a day or more.
        QDateTime DxLocalTime;
        // mDate and mTime, set only in real-time mode.
        std::optional<QDateTime> QsoDateTime;
        // The contest tour and the countdown label, only while the
        // digital-mode window counts down a contest tour.
        std::optional<ContestTour> Tour;
        std::optional<QString> TourLabel;
        // A cluster command line was left for ten ticks: run the cluster data
        // handler once.
        bool ClusterLineAbandoned = false;
    };

    Reading Tick(const QDateTime& now, const Inputs& inputs);

    // Local time of the DX for a UTC moment and its territory's UTC offset in
    // hours (UnknownTimeDiff counts as 0), fractional offsets included.
    static QDateTime DxLocalTime(const QDateTime& utc, double timeDiff);

    // Cluster text window: a key restarts the hold, starting a command line
    // sets the typing state and sending it with Enter clears it.
    void ClusterKeyPressed() { clusterTypingHold_ = ClusterTypingHoldTicks; }
    void SetClusterTyping(bool typing) { clusterTyping_ = typing; }
    bool ClusterTyping() const { return clusterTyping_; }

private:
    bool clusterTyping_ = false;
    int clusterTypingHold_ = 0;
};
