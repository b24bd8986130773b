#pragma once

#include <QByteArray>

#include <functional>

// The frame every LAN message travels in: the text's length in bytes as a
// signed 32-bit little-endian number, then the text.
QByteArray LanFrame(const QByteArray& text);

// Reassembles frames from whatever pieces a connection delivers: a frame split
// over any number of reads, several frames in one read, an empty frame. A
// length below 0 or above MaxLength is refused before anything is kept for
// it; the connection is then to be closed.
class LanFrameReader {
public:
    static constexpr qint32 MaxLength = 16 * 1024 * 1024;

    using Deliver = std::function<void(const QByteArray& text)>;

    // Hands every completed frame to deliver, in order. The reader's state is
    // emptied before each delivery, so a deliver that throws leaves the next
    // frame clean. False after a refused length; the reader is then empty.
    bool Read(const QByteArray& data, const Deliver& deliver);
    void Reset();

    // Bytes held for the frame being collected (its length prefix included).
    qsizetype Pending() const { return buffer_.size(); }

private:
    // The unread bytes: a part of a length prefix, or a prefix and part of its text.
    QByteArray buffer_;
    quint64 resets_ = 0;
};
