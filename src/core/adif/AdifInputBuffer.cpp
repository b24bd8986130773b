/*
 * Keeps a sliding window over the device: Ensure fills it, Ahead shows it and Advance moves the
 * cursor through it. Ensure may shift or reallocate the bytes, so a view taken from Ahead must be
 * fetched again afterwards.
 */
#include "core/adif/AdifInputBuffer.h"

#include <QIODevice>

AdifInputBuffer::AdifInputBuffer(QIODevice& device, std::function<void(qint64, qint64)> onRead)
    : device_(device), onRead_(std::move(onRead)) {
    // A sequential device has no known size, so this is only a first figure, raised as more bytes
    // arrive.
    total_ = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
}

qsizetype AdifInputBuffer::Ensure(qsizetype count) {
    while (buffer_.size() - cursor_ < count && !ended_) {
        if (cursor_ > 0) {
            buffer_.remove(0, cursor_);
            dropped_ += cursor_;
            cursor_ = 0;
        }
        const qsizetype kept = buffer_.size();
        buffer_.resize(kept + BlockSize);
        const qint64 got = device_.read(buffer_.data() + kept, BlockSize);
        buffer_.resize(kept + std::max<qint64>(got, 0));
        // A failed read (-1) ends the data just as a read of nothing does.
        if (got <= 0) {
            ended_ = true;
            break;
        }
        read_ += got;
        total_ = std::max(total_, read_);
        if (onRead_)
            onRead_(read_, total_);
    }
    return buffer_.size() - cursor_;
}
