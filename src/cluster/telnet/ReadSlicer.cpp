#include "cluster/telnet/ReadSlicer.h"

#include <QAbstractSocket>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <utility>

ReadSlicer::ReadSlicer(std::function<void(QByteArrayView)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {
    NowMs = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed();
    };
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &ReadSlicer::Run);
}

void ReadSlicer::ReadFrom(QAbstractSocket& socket) {
    socket_ = &socket;
    // The socket holds at most a chunk; the rest of a long write waits in the system's buffers.
    socket.setReadBufferSize(ChunkBytes);
    connect(&socket, &QIODevice::readyRead, this, [this] {
        if (!next_.isActive())
            Run();
    });
    // The last bytes are taken before the socket lets them go.
    connect(&socket, &QIODevice::readChannelFinished, this, [this] {
        if (socket_ && socket_->isOpen())
            Add(socket_->readAll());
    });
}

bool ReadSlicer::Idle() const {
    return Waiting() == 0 && (!socket_ || socket_->bytesAvailable() == 0);
}

void ReadSlicer::Pull() {
    if (!socket_ || !socket_->isOpen() || Waiting() >= SliceBytes || socket_->bytesAvailable() == 0)
        return;
    backlog_.remove(0, from_);
    from_ = 0;
    backlog_.append(socket_->read(ChunkBytes));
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
    const qint64 start = NowMs();
    qint64 longest = 0;
    for (qint64 now = start; now - start + longest <= BudgetMs;) {
        Pull();
        if (from_ >= backlog_.size())
            break;
        qsizetype end = std::min(from_ + SliceBytes, backlog_.size());
        // Whole lines: the slice ends at the next line end, or with the bytes.
        if (end < backlog_.size()) {
            const qsizetype lineEnd = backlog_.indexOf('\n', end - 1);
            end = lineEnd < 0 ? backlog_.size() : lineEnd + 1;
        }
        const QByteArray slice = backlog_.mid(from_, end - from_);
        from_ = end;
        take_(slice);
        const qint64 taken = NowMs();
        longest = std::max(longest, taken - now);
        now = taken;
    }
    if (from_ >= backlog_.size()) {
        backlog_.clear();
        from_ = 0;
    } else if (from_ > ChunkBytes) {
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
