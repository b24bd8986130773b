#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// Elapsed and remaining time of a running job, apart from the window that shows
// them. Runs on a steady clock, so setting the system clock mid-job does not
// make the times jump.
class ProgressClock {
public:
    using Now = std::function<std::chrono::milliseconds()>;

    struct Display {
        QString elapsed;
        QString remaining;
    };

    // `now` defaults to the steady system clock; tests pass their own.
    explicit ProgressClock(Now now = {});

    void Start();

    // Nothing to show while no step is done (position 0); otherwise the time
    // since Start and the estimate for the steps left.
    std::optional<Display> Show(int max, int position) const;

    // "nn:ss", or "h:nn:ss" from one hour on.
    static QString FormatDuration(std::chrono::milliseconds duration);

private:
    Now now_;
    std::chrono::milliseconds start_{0};
};
