#include "cluster/telnet/ReadSlicer.h"

#include <QAbstractSocket>

#include <algorithm>
#include <utility>

namespace {

// Just past the first line end at or after from: CR LF and LF CR count as one,
// as does a lone CR or LF; -1 when none follows.
qsizetype PastLineEnd(const QByteArray& bytes, qsizetype from) {
    for (qsizetype at = from; at < bytes.size(); ++at) {
        const char ch = bytes[at];
        if (ch != '\n' && ch != '\r')
            continue;
        const char pair = ch == '\n' ? '\r' : '\n';
        return at + 1 < bytes.size() && bytes[at + 1] == pair ? at + 2 : at + 1;
    }
    return -1;
}

} // namespace

ReadSlicer::ReadSlicer(std::function<void(QByteArrayView)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {
    // The pacer reads the clock through NowMs, which a test may replace.
    NowMs = std::exchange(pacer_.NowMs, [this] { return NowMs(); });
    pacer_.BudgetMs = BudgetMs;
    pacer_.ForeseeOverrun = true;
    pacer_.TurnDone = [this] { TurnDone(); };
}

void ReadSlicer::ReadFrom(QAbstractSocket& socket) {
    socket_ = &socket;
    // The socket holds at most a chunk; the rest of a long write waits in the system's buffers.
    socket.setReadBufferSize(ChunkBytes);
    connect(&socket, &QIODevice::readyRead, this, [this] {
        if (!pacer_.Pending())
            pacer_.Run();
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
    if (!pacer_.Pending())
        pacer_.Run();
}

void ReadSlicer::Clear() {
    backlog_.clear();
    from_ = 0;
    pacer_.Stop();
    drained_.clear();
}

void ReadSlicer::WhenDrained(std::function<void()> done) {
    if (Idle() && !pacer_.Running()) {
        done();
        return;
    }
    drained_.push_back(std::move(done));
}

bool ReadSlicer::TakeSlice() {
    Pull();
    if (from_ >= backlog_.size())
        return false;
    qsizetype end = std::min(from_ + SliceBytes, backlog_.size());
    // Whole lines: the slice ends after the next line end, or with the bytes.
    if (end < backlog_.size()) {
        const qsizetype lineEnd = PastLineEnd(backlog_, end - 1);
        end = lineEnd < 0 ? backlog_.size() : lineEnd;
    }
    const QByteArray slice = backlog_.mid(from_, end - from_);
    from_ = end;
    take_(slice);
    return true;
}

void ReadSlicer::TurnDone() {
    if (from_ >= backlog_.size()) {
        backlog_.clear();
        from_ = 0;
    } else if (from_ > ChunkBytes) {
        backlog_.remove(0, from_);
        from_ = 0;
    }
    if (pacer_.Pending() || !Idle())
        return;
    for (const std::function<void()>& done : std::exchange(drained_, {}))
        done();
}
