#pragma once

#include "core/QsoRecord.h"
#include "reference/TerritoryLookupCache.h"

#include <QFuture>
#include <QThreadPool>
#include <atomic>
#include <vector>

// Recomputes the territory columns of a batch of contacts on worker threads
// while the calling thread reads and writes the log. The batch is cut into one
// stretch per thread, and each thread looks up through a function of its own,
// so no look-up state is shared; every contact's answer depends on its call
// and date alone, whatever the number of threads.
class BatchTerritoryLookup {
public:
    // threads: 0 takes as many as the machine offers beside the calling thread, at most MaxThreads.
    static constexpr int MaxThreads = 4;
    BatchTerritoryLookup(const TerritoryLookupMaker& maker, int threads);
    // Stops and waits for work still running.
    ~BatchTerritoryLookup();
    BatchTerritoryLookup(const BatchTerritoryLookup&) = delete;
    BatchTerritoryLookup& operator=(const BatchTerritoryLookup&) = delete;

    int Threads() const { return static_cast<int>(lanes_.size()); }

    // Starts on rows; listed[i] is then set for a contact to be listed as
    // unknown. Neither may be resized or freed until the work has finished
    // (the vectors themselves may be swapped).
    QFuture<void> Start(std::vector<QsoRecord>& rows, std::vector<char>& listed);
    // Ends the started work early and waits for it.
    void Stop();

    // One contact's territory columns from lookup, unless fixed by hand;
    // true when its call has no territory and it is not at sea or in the air.
    static bool Apply(const TerritoryLookupFunction& lookup, QsoRecord& qso);

private:
    struct Lane {
        TerritoryLookupFunction Lookup;
        std::size_t Begin = 0;
        std::size_t End = 0;
    };

    QThreadPool pool_;
    std::vector<Lane> lanes_;
    std::atomic<bool> stop_ = false;
    QFuture<void> running_;
};
