#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class QIODevice;

// The bytes of a device read block by block. The reader looks ahead from its
// cursor as far as it needs and drops what lies behind it, so a file of any
// size takes only the look-ahead in memory.
class AdifInputBuffer {
public:
    static constexpr qsizetype BlockSize = 1 << 16;

    // Reads from the device's current position; onRead gets the bytes read
    // so far and the total after each block.
    AdifInputBuffer(QIODevice& device, std::function<void(qint64, qint64)> onRead);

    // Reads until count bytes lie ahead of the cursor or the data ends;
    // returns the bytes ahead, which Ahead() then shows.
    qsizetype Ensure(qsizetype count);
    QByteArrayView Ahead() const { return QByteArrayView(buffer_).sliced(cursor_); }
    // The data ends with what lies ahead.
    bool AtEnd() const { return ended_; }

    void Advance(qsizetype count) { cursor_ += count; }
    // Bytes from the start of the data to the cursor.
    qint64 Offset() const { return dropped_ + cursor_; }
    qint64 Total() const { return total_; }

private:
    QIODevice& device_;
    std::function<void(qint64, qint64)> onRead_;
    QByteArray buffer_;
    qsizetype cursor_ = 0;
    qint64 dropped_ = 0;
    qint64 read_ = 0;
    qint64 total_ = 0;
    bool ended_ = false;
};
