#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Work that comes from outside faster than the window may take it at once: a
// step at a time, in order, for as long as a small budget allows in one turn
// of the event loop; the rest follows on the next turns. A flood of datagrams
// or lines thus never holds the window, and nothing waiting is skipped.
class PacedWork : public QObject {
public:
    // Time the steps of one turn may take; a step is never cut short.
    static constexpr int DefaultBudgetMs = 8;

    // step does one piece of the work waiting and tells whether there was any.
    explicit PacedWork(std::function<bool()> step, QObject* parent = nullptr);

    // Takes the waiting work now, as far as the budget allows. A step that
    // runs the event loop (a dialog) finishes before the next one starts.
    void Run();
    // Stops the turns still planned (the source closed).
    void Stop() { next_.stop(); }
    // Work is left for a later turn.
    bool Pending() const { return next_.isActive(); }
    // A turn is under way (a step ran the event loop).
    bool Running() const { return running_; }

    // Called after each turn's steps, before the event loop runs: the place
    // for one update standing for all the steps of the turn.
    std::function<void()> TurnDone;
    // Milliseconds of a steady clock; the system's by default.
    std::function<qint64()> NowMs;
    int BudgetMs = DefaultBudgetMs;
    // A step that would not end within the budget, by the longest step of the
    // turn so far, waits for the next turn.
    bool ForeseeOverrun = false;

private:
    std::function<bool()> step_;
    QTimer next_;
    bool running_ = false;
};
