#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace TextCodec {

namespace {

const char* const kCodePage = "windows-1251";
const QByteArray kBom("\xEF\xBB\xBF");

// The code page is one byte per character, so one table built once decodes
// any text without opening a converter per call.
using CodePageTable = std::array<char16_t, 256>;

CodePageTable MakeCodePageTable() {
    CodePageTable table{};
    QStringDecoder decoder(kCodePage, QStringDecoder::Flag::Stateless);
    for (int byte = 0; byte < 256; ++byte) {
        table[byte] = char16_t(byte);
        if (byte < 0x80 || !decoder.isValid())
            continue;
        const char single = char(byte);
        const QString decoded = decoder.decode(QByteArrayView(&single, 1));
        if (decoded.size() == 1)
            table[byte] = decoded.at(0).unicode();
    }
    return table;
}

} // namespace

QString DecodeCodePage(QByteArrayView bytes) {
    static const CodePageTable table = MakeCodePageTable();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table[uchar(byte)]);
    return text;
}

Decoded Decode(const QByteArray& bytes) {
    const bool bom = bytes.startsWith(kBom);
    const QByteArray body = bom ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, bom ? Form::Utf8WithBom : Form::Utf8};
    return {DecodeCodePage(bytes), Form::CodePage};
}

QByteArray Encode(const QString& text, Form form) {
    switch (form) {
    case Form::Utf8:
        return text.toUtf8();
    case Form::Utf8WithBom:
        return kBom + text.toUtf8();
    case Form::CodePage: {
        QStringEncoder encoder(kCodePage);
        if (!encoder.isValid()) {
            bool latin1 = true;
            for (const QChar c : text)
                latin1 = latin1 && c.unicode() < 256;
            return latin1 ? text.toLatin1() : text.toUtf8();
        }
        QByteArray bytes = encoder.encode(text);
        return encoder.hasError() ? text.toUtf8() : bytes;
    }
    }
    return text.toUtf8();
}

QByteArray EncodeWindowsText(const QString& text) {
    const QByteArray codePage = Encode(text, Form::CodePage);
    if (DecodeCodePage(codePage) == text)
        return codePage;
    return Encode(text, Form::Utf8WithBom);
}

} // namespace TextCodec
