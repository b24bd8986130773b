#pragma once

#include <QByteArrayView>

#include <array>
#include <cstring>

// The field names a record may hold, letter case ignored, kept as two bits
// of each name's hash: a name never added is told at once, so only a rare
// hit needs a look at the fields themselves.
class AdifNameMask {
public:
    // Made of the length and the first and last four letters, the same in
    // either case: cheap for every field of a large file.
    static quint64 Hash(QByteArrayView name) {
        const qsizetype size = name.size();
        quint64 key = quint64(size);
        if (size >= 4) {
            quint32 head = 0;
            quint32 tail = 0;
            std::memcpy(&head, name.data(), 4);
            std::memcpy(&tail, name.data() + size - 4, 4);
            key ^= (quint64(head) << 32 | tail) & kCaseFold;
        } else {
            for (const char c : name)
                key = key << 8 | (uchar(c) & 0xDFu);
        }
        return key * 0x9E3779B97F4A7C15ull;
    }

    bool MayHold(quint64 hash) const { return Has(hash >> 55) && Has(hash >> 46 & 511); }
    void Add(quint64 hash) {
        Set(hash >> 55);
        Set(hash >> 46 & 511);
    }
    void Clear() { words_.fill(0); }

private:
    static constexpr quint64 kCaseFold = 0xDFDFDFDFDFDFDFDFull;

    bool Has(quint64 bit) const { return (words_[bit / 64] >> (bit % 64) & 1) != 0; }
    void Set(quint64 bit) { words_[bit / 64] |= quint64(1) << (bit % 64); }

    std::array<quint64, 8> words_{};
};
