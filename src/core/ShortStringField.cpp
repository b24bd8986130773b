#include "core/ShortStringField.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace ShortStringField {

namespace {
constexpr char CodePage[] = "windows-1251";
}

void Put(char* at, const QString& text, int capacity) {
    QStringEncoder encoder(CodePage);
    const QByteArray bytes = encoder(text);
    const int length = static_cast<int>(std::min<qsizetype>(bytes.size(), capacity));
    at[0] = static_cast<char>(length);
    std::memcpy(at + 1, bytes.constData(), static_cast<size_t>(length));
}

QString Get(const char* at, int capacity) {
    const int length = std::min(static_cast<int>(static_cast<unsigned char>(at[0])), capacity);
    QStringDecoder decoder(CodePage);
    return decoder(QByteArrayView(at + 1, length));
}

} // namespace ShortStringField
