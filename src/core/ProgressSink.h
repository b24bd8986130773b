#pragma once

#include <QString>

#include <functional>

template <typename T> class QFuture;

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
    // Runs the routine as the numbered job in the window, which stays up
    // until it ends; false when there is no window and the caller must run it
    // itself.
    virtual bool RunRoutineAsJob(int /*job*/, std::function<void()> /*routine*/) { return false; }
    // Returns once work the routine handed to another thread has finished.
    // The window keeps repainting and taking Esc meanwhile; without a window
    // the thread simply blocks.
    virtual void WaitFor(const QFuture<void>& work);
};

class NullProgress final : public ProgressSink {
public:
    bool Progress(int, int) override { return false; }
    void SetCaption(const QString&) override {}
};
