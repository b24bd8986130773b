#include "cluster/telnet/ReadSlicer.h"

#include <QElapsedTimer>

#include <utility>

ReadSlicer::ReadSlicer(std::function<void(QByteArrayView)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &ReadSlicer::Run);
}

void ReadSlicer::Add(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    backlog_.append(bytes);
    if (!next_.isActive())
        Run();
}

void ReadSlicer::Clear() {
    backlog_.clear();
    from_ = 0;
    next_.stop();
    drained_.clear();
}

void ReadSlicer::WhenDrained(std::function<void()> done) {
    if (Idle() && !running_) {
        done();
        return;
    }
    drained_.push_back(std::move(done));
}

void ReadSlicer::Run() {
    // A slice's receiver may add bytes or run the event loop; the slice in hand finishes first.
    if (running_)
        return;
    running_ = true;
    QElapsedTimer spent;
    spent.start();
    while (from_ < backlog_.size() && spent.elapsed() < BudgetMs) {
        qsizetype end = std::min(from_ + SliceBytes, backlog_.size());
        // Whole lines: the slice ends at the next line end, or with the bytes.
        if (end < backlog_.size()) {
            const qsizetype lineEnd = backlog_.indexOf('\n', end - 1);
            end = lineEnd < 0 ? backlog_.size() : lineEnd + 1;
        }
        const QByteArray slice = backlog_.mid(from_, end - from_);
        from_ = end;
        take_(slice);
    }
    if (from_ >= backlog_.size()) {
        backlog_.clear();
        from_ = 0;
    } else if (from_ > 1024 * 1024) {
        backlog_.remove(0, from_);
        from_ = 0;
    }
    running_ = false;
    if (!Idle()) {
        next_.start();
        return;
    }
    for (const std::function<void()>& done : std::exchange(drained_, {}))
        done();
}
