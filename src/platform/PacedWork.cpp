#include "platform/PacedWork.h"

#include <QPointer>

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
    bool more = false;
    do {
        more = step_();
        if (!alive)
            return;
    } while (more && NowMs() - start < BudgetMs);
    running_ = false;
    if (more)
        next_.start();
    if (TurnDone)
        TurnDone();
}
