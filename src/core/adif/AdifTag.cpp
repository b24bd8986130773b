#include "core/adif/AdifTag.h"

#include <limits>

namespace {

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && AdifTag::IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && AdifTag::IsBlank(text.back()))
        text.chop(1);
    return text;
}

// Field names are printable ASCII without the characters the format reserves.
bool IsNameChar(char c) {
    return c > ' ' && c < 127 && c != ',' && c != ':' && c != '<' && c != '>' && c != '{' && c != '}';
}

bool IsName(QByteArrayView name) {
    for (const char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool Is(QByteArrayView name, const char* mark) {
    return name.compare(QByteArrayView(mark), Qt::CaseInsensitive) == 0;
}

} // namespace

AdifTag AdifTag::Read(QByteArrayView bytes) {
    AdifTag tag;
    const qsizetype limit = std::min(bytes.size(), MaxSize);
    qsizetype close = 1;
    while (close < limit && bytes[close] != '>' && bytes[close] != '<')
        ++close;
    if (close >= limit || bytes[close] != '>')
        return tag;
    const QByteArrayView inside = bytes.sliced(1, close - 1);
    const qsizetype colon = inside.indexOf(':');
    const QByteArrayView name = Trimmed(colon < 0 ? inside : inside.first(colon));
    if (!IsName(name))
        return tag;
    tag.size = close + 1;
    tag.name = name;
    if (Is(name, "EOR") || Is(name, "EOH")) {
        tag.kind = Is(name, "EOR") ? Kind::EndOfRecord : Kind::EndOfHeader;
        return tag;
    }
    if (name.isEmpty()) {
        tag.kind = Kind::NoName;
        return tag;
    }
    if (colon < 0 && Is(name, "APP_LoTW_EOF")) {
        tag.kind = Kind::EndOfReport;
        return tag;
    }
    if (colon < 0) {
        tag.kind = Kind::NoLength;
        return tag;
    }
    const QByteArrayView rest = inside.sliced(colon + 1);
    const qsizetype typeColon = rest.indexOf(':');
    const QByteArrayView digits = Trimmed(typeColon < 0 ? rest : rest.first(typeColon));
    if (typeColon >= 0)
        tag.type = Trimmed(rest.sliced(typeColon + 1));
    if (digits.isEmpty()) {
        tag.kind = Kind::NoLength;
        return tag;
    }
    constexpr qint64 saturated = std::numeric_limits<qint64>::max() / 16;
    qint64 length = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            tag.kind = Kind::BadLength;
            return tag;
        }
        length = std::min(saturated, length * 10 + (c - '0'));
    }
    tag.kind = Kind::Field;
    tag.length = length;
    return tag;
}
