#include "core/adif/AdifTextDecoder.h"

namespace {

// The length of the UTF-8 sequence starting with lead, 0 for a byte that
// cannot start one (continuation bytes, overlong leads, beyond U+10FFFF).
int SequenceLength(uchar lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the sequence of length n at p is well formed: continuation bytes,
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool SequenceValid(const uchar* p, int n) {
    for (int i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return false;
    if (n == 3) {
        if (p[0] == 0xE0 && p[1] < 0xA0)
            return false;
        if (p[0] == 0xED && p[1] >= 0xA0)
            return false;
    }
    if (n == 4) {
        if (p[0] == 0xF0 && p[1] < 0x90)
            return false;
        if (p[0] == 0xF4 && p[1] >= 0x90)
            return false;
    }
    return true;
}

} // namespace

void AdifTextDecoder::Decide(TextCodec::Form form) {
    decided_ = true;
    form_ = form;
}

void AdifTextDecoder::DecideFrom(QByteArrayView bytes, bool dataEnds) {
    const qsizetype valid = ValidUtf8Prefix(bytes);
    bool utf8 = valid == bytes.size();
    if (!utf8 && !dataEnds) {
        // A sequence cut by the end of the stretch may go on in the file.
        const auto* p = reinterpret_cast<const uchar*>(bytes.data()) + valid;
        const int n = SequenceLength(*p);
        const qsizetype left = bytes.size() - valid;
        utf8 = n > 1 && left < n;
        for (qsizetype i = 1; utf8 && i < left; ++i)
            utf8 = (p[i] & 0xC0) == 0x80;
    }
    Decide(utf8 ? TextCodec::Form::Utf8 : TextCodec::Form::CodePage);
}

QString AdifTextDecoder::Decode(QByteArrayView bytes) const {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    if (ValidUtf8Prefix(bytes) == bytes.size())
        return QString::fromUtf8(bytes);
    return codePage_ ? codePage_->Decode(bytes) : TextCodec::DecodeCodePage(bytes);
}

bool AdifTextDecoder::IsAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

qsizetype AdifTextDecoder::ValidUtf8Prefix(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int n = SequenceLength(p[i]);
        if (n == 0 || i + n > size || !SequenceValid(p + i, n))
            return i;
        i += n;
    }
    return size;
}
