#pragma once

#include <functional>

class ProgressSink;
class SqlExecutor;

// The walk of a bulk run over many rows: transactions of BatchSize rows, so a
// large selection neither holds one long transaction nor commits every row
// alone; progress every ProgressInterval rows; the abort flag (Esc) checked
// before each row, after which the run commits what it did and ends. An Esc
// left over from before the run does not stop it.
class RowBatches {
public:
    RowBatches(const SqlExecutor& logs, ProgressSink& progress, bool& abortRequested)
        : logs_(logs), progress_(progress), abortRequested_(abortRequested) {}

    int BatchSize = 1000;
    int ProgressInterval = 100;

    // Runs row(position) for 0 .. total-1 and committed() after each commit.
    // Returns false when Esc ended the run. Throws DatabaseError when a batch
    // cannot be committed.
    bool Run(int total, const std::function<void(int position)>& row, const std::function<void()>& committed);

private:
    const SqlExecutor& logs_;
    ProgressSink& progress_;
    bool& abortRequested_;
};
