#include "platform/FrameGate.h"

#include <chrono>
#include <utility>

FrameGate::FrameGate(std::function<void()> show, QObject* parent) : QObject(parent), show_(std::move(show)) {
    NowMs = [] {
        using namespace std::chrono;
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    frameEnd_.setObjectName(QStringLiteral("FrameGate"));
    frameEnd_.setSingleShot(true);
    connect(&frameEnd_, &QTimer::timeout, this, &FrameGate::Show);
}

bool FrameGate::Admit() {
    if (frameEnd_.isActive())
        return false;
    const qint64 now = NowMs();
    const qint64 since = now - shownAt_;
    if (!shown_ || since >= FrameMs || since < 0) {
        shown_ = true;
        shownAt_ = now;
        return true;
    }
    frameEnd_.start(int(FrameMs - since));
    return false;
}

void FrameGate::Flush() {
    if (frameEnd_.isActive())
        Show();
}

void FrameGate::Show() {
    frameEnd_.stop();
    shown_ = true;
    shownAt_ = NowMs();
    show_();
}
