#include "logbook/lan/LanFrame.h"

#include <QtEndian>

namespace {

constexpr int PrefixSize = 4;

} // namespace

QByteArray LanFrame(const QByteArray& text) {
    QByteArray frame(PrefixSize, Qt::Uninitialized);
    qToLittleEndian<qint32>(static_cast<qint32>(text.size()), frame.data());
    frame.append(text);
    return frame;
}

bool LanFrameReader::Read(const QByteArray& data, const Deliver& deliver) {
    // Taken out of the state before any delivery: a delivery that throws or
    // resets the reader leaves nothing half-read behind.
    buffer_.append(data);
    QByteArray bytes = std::move(buffer_);
    buffer_ = QByteArray();
    const quint64 resets = resets_;
    qsizetype start = 0;
    while (bytes.size() - start >= PrefixSize) {
        const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + start);
        if (length < 0 || length > MaxLength) {
            Reset();
            return false;
        }
        if (bytes.size() - start - PrefixSize < length)
            break;
        const QByteArray text = bytes.mid(start + PrefixSize, length);
        start += PrefixSize + length;
        deliver(text);
        if (resets_ != resets)
            return true;
    }
    buffer_ = start == 0 ? std::move(bytes) : bytes.mid(start);
    return true;
}

void LanFrameReader::Reset() {
    buffer_.clear();
    buffer_.squeeze();
    ++resets_;
}
