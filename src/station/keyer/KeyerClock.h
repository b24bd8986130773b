#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The keyer's time: every element ends at an absolute deadline, so a late
// wake-up shortens the next wait instead of adding up.
class KeyerClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~KeyerClock() = default;
    virtual TimePoint Now() = 0;
    // Waits with lock held on entry and exit until deadline, or until stop()
    // turns true when cv is notified; true when the deadline was reached.
    virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, TimePoint deadline,
                           const std::function<bool()>& stop) = 0;

    // The steady clock.
    static std::shared_ptr<KeyerClock> Steady();
};
