#include "logbook/edit/BulkRunSteps.h"

#include "core/ProgressSink.h"

#include <algorithm>

BulkRunSteps::BulkRunSteps(ProgressSink& progress, bool& abortRequested, int total, int interval)
    : progress_(progress), abortRequested_(abortRequested), total_(total), interval_(std::max(interval, 1)) {
    abortRequested_ = false;
}

bool BulkRunSteps::Step(int position) {
    if (abortRequested_) {
        abortRequested_ = false;
        return false;
    }
    if (position == 0 || (position + 1) % interval_ == 0 || position + 1 == total_)
        progress_.Progress(total_, position + 1);
    return true;
}
