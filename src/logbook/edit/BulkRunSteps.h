#pragma once

class ProgressSink;

// The steps of a bulk run over many rows: progress at the first row, every
// Interval rows and at the last, and Esc (the abort flag) checked before each
// row. An Esc left over from before the run does not stop it.
class BulkRunSteps {
public:
    BulkRunSteps(ProgressSink& progress, bool& abortRequested, int total, int interval);

    // Before row position (from 0): false once Esc was pressed; the flag is
    // then cleared for the next job.
    bool Step(int position);

private:
    ProgressSink& progress_;
    bool& abortRequested_;
    int total_;
    int interval_;
};
