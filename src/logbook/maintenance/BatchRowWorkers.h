#pragma once

#include "core/QsoRecord.h"
#include "reference/TerritoryLookupCache.h"

#include <QFuture>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <vector>

// Works on the rows of a batch on worker threads while another thread writes
// the batch before. The batch is cut into one stretch per thread, and each
// thread looks territories up through a function of its own, so no look-up
// state is shared; as long as the work on a row reads nothing but that row and
// what no thread changes, every row's result is the same whatever the number
// of threads.
class BatchRowWorkers {
public:
    // threads: 0 takes as many as the machine offers beside the calling thread, at most MaxThreads.
    static constexpr int MaxThreads = 4;
    // The work on one row, with the look-up of the thread it runs on (empty when no maker was given).
    using RowWork = std::function<void(const TerritoryLookupFunction& lookup, std::size_t row)>;

    BatchRowWorkers(const TerritoryLookupMaker& maker, int threads);
    // Stops and waits for work still running.
    ~BatchRowWorkers();
    BatchRowWorkers(const BatchRowWorkers&) = delete;
    BatchRowWorkers& operator=(const BatchRowWorkers&) = delete;

    int Threads() const { return static_cast<int>(lanes_.size()); }

    // The work on the rows begin to end - 1 of a batch, on the thread of lane
    // (0 to Threads() - 1), which does no other stretch meanwhile.
    using StretchWork = std::function<void(const TerritoryLookupFunction& lookup, int lane, std::size_t begin,
                                           std::size_t end)>;

    // Does work on rows 0 to count - 1 and returns when all are done or a stop
    // was asked for; rethrows what the work threw. One call at a time.
    void Run(std::size_t count, const RowWork& work);
    // The same a stretch of rows at a time, one stretch per thread.
    void RunStretches(std::size_t count, const StretchWork& work);
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
    // Makes the running call return early (from any thread) and every later
    // one until Resume.
    void RequestStop() { stop_ = true; }
    void Resume() { stop_ = false; }

    // One contact's territory columns from lookup, unless fixed by hand;
    // true when its call has no territory and it is not at sea or in the air.
    static bool ApplyTerritory(const TerritoryLookupFunction& lookup, QsoRecord& qso);

private:
    struct Lane {
        TerritoryLookupFunction Lookup;
        int Index = 0;
        std::size_t Begin = 0;
        std::size_t End = 0;
    };

    QThreadPool pool_;
    std::vector<Lane> lanes_;
    std::atomic<bool> stop_ = false;
};
