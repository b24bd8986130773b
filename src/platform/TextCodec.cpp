#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

namespace {

const char* const kCodePage = "windows-1251";
const QByteArray kBom("\xEF\xBB\xBF");

QString DecodeCodePage(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

} // namespace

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

} // namespace TextCodec
