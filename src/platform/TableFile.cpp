#include "platform/TableFile.h"

QByteArray TableFile::CodePageNamed(int number) {
    return (number >= 1250 && number <= 1258 ? "windows-" : "IBM") + QByteArray::number(number);
}

QString TableFile::Decode(const QByteArray& bytes) const {
    if (decoderCodePage_ != codePage_ || !decoder_.isValid()) {
        decoder_ = QStringDecoder(codePage_.constData(), QStringDecoder::Flag::Stateless);
        decoderCodePage_ = codePage_;
    }
    QString text = decoder_.isValid() ? decoder_.decode(bytes) : QString::fromLatin1(bytes);
    // Fields are padded with blanks to their width.
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}
