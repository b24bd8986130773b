#pragma once

#include <QString>

// What a long job reports to, implemented by the progress window above this
// library. Routines also run without a window: then they get NullProgress.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Shows step `position` of `max`; position 1 restarts the time measure, and
    // 0 of 0 closes the window. Returns whether the window was visible.
    virtual bool Progress(int max, int position) = 0;
    // Replaces the window caption while a job runs.
    virtual void SetCaption(const QString& caption) = 0;
};

class NullProgress final : public ProgressSink {
public:
    bool Progress(int, int) override { return false; }
    void SetCaption(const QString&) override {}
};
