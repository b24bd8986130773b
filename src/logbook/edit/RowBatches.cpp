/*
 * Cuts the positions 0 to total-1 into transactions and calls the given row function for each
 * position inside them.
 */
#include "logbook/edit/RowBatches.h"

#include "core/ProgressSink.h"
#include "data/sql/SqlTransaction.h"

#include <algorithm>

bool RowBatches::Run(int total, const std::function<void(int position)>& row,
                     const std::function<void()>& committed) {
    abortRequested_ = false;
    const int interval = std::max(ProgressInterval, 1);
    const int batch = std::max(BatchSize, 1);
    int position = 0;
    bool aborted = false;
    while (position < total && !aborted) {
        SqlTransaction transaction(logs_);
        for (int end = std::min(position + batch, total); position < end; ++position) {
            if (abortRequested_) {
                abortRequested_ = false;
                aborted = true;
                break;
            }
            // With total 250 and interval 100 this reports 1, 100, 200 and 250.
            if (position == 0 || (position + 1) % interval == 0 || position + 1 == total)
                progress_.Progress(total, position + 1);
            row(position);
        }
        // Also reached after an abort, so the rows done in the cut-short batch are kept.
        transaction.Commit();
        committed();
    }
    return !aborted;
}
