/*
 * Queues new calls and drops the oldest; a repeat keeps its place.
 */
#include "digimode/recognition/PskReportCandidates.h"

bool PskReportCandidates::Collect(const QString& call) {
    if (calls_.contains(call))
        return true;
    calls_.append(call);
    if (calls_.size() > kKept)
        calls_.removeFirst();
    return false;
}
