/*
 * Repeats a step function until it reports no more work or the budget is spent, then has a
 * zero-interval single-shot timer continue on the next turn of the event loop. While a turn is
 * under way, running_ makes a nested Run return at once.
 */
#include "platform/PacedWork.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>

PacedWork::PacedWork(std::function<bool()> step, QObject* parent) : QObject(parent), step_(std::move(step)) {
    NowMs = [] {
        using namespace std::chrono;
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &PacedWork::Run);
}

void PacedWork::Run() {
    if (running_)
        return;
    running_ = true;
    next_.stop();
    // A step's dialog may run the event loop in which the owner goes away.
    const QPointer<PacedWork> alive(this);
    const qint64 start = NowMs();
    qint64 now = start;
    qint64 longest = 0;
    bool more = false;
    do {
        more = step_();
        if (!alive)
            return;
        const qint64 taken = NowMs();
        // With a budget of 8 ms, 5 ms spent and a longest step of 4 ms, 5 + 4 exceeds 8 and the
        // turn ends.
        if (ForeseeOverrun)
            longest = std::max(longest, taken - now);
        now = taken;
    } while (more && (ForeseeOverrun ? now - start + longest <= BudgetMs : now - start < BudgetMs));
    running_ = false;
    if (more)
        next_.start();
    if (TurnDone)
        TurnDone();
}
