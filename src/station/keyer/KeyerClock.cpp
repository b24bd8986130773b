#include "station/keyer/KeyerClock.h"

namespace {

class SteadyKeyerClock : public KeyerClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, TimePoint deadline,
                   const std::function<bool()>& stop) override {
        return !cv.wait_until(lock, deadline, stop);
    }
};

} // namespace

std::shared_ptr<KeyerClock> KeyerClock::Steady() {
    return std::make_shared<SteadyKeyerClock>();
}
