#include "platform/CodePage.h"

#include <QLocale>
#include <QStringDecoder>

namespace {

const char* const kDefaultCodePage = "windows-1251";

} // namespace

CodePage::CodePage(const QByteArray& name) : name_(name) {
    QStringDecoder decoder(name_.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        name_ = kDefaultCodePage;
        decoder = QStringDecoder(kDefaultCodePage, QStringDecoder::Flag::Stateless);
    }
    // One byte per character: a table built once decodes any text.
    for (int byte = 0; byte < 256; ++byte) {
        table_[byte] = char16_t(byte);
        if (byte < 0x80 || !decoder.isValid())
            continue;
        const char single = char(byte);
        const QString decoded = decoder.decode(QByteArrayView(&single, 1));
        if (decoded.size() == 1)
            table_[byte] = decoded.at(0).unicode();
    }
}

QString CodePage::Decode(QByteArrayView bytes) const {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table_[uchar(byte)]);
    return text;
}

QByteArray CodePage::DefaultName() {
    return kDefaultCodePage;
}

QByteArray CodePage::LocaleName(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Serbian:
    case QLocale::Macedonian:
        return "windows-1251";
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
        return "windows-1250";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
        return "windows-1254";
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
        return "windows-1257";
    default:
        return "windows-1252";
    }
}

QList<std::pair<QByteArray, QString>> CodePage::Choosable() {
    return {{"windows-1252", QStringLiteral("Western European (windows-1252)")},
            {"windows-1251", QStringLiteral("Cyrillic (windows-1251)")},
            {"windows-1250", QStringLiteral("Central European (windows-1250)")},
            {"windows-1253", QStringLiteral("Greek (windows-1253)")},
            {"windows-1254", QStringLiteral("Turkish (windows-1254)")},
            {"windows-1257", QStringLiteral("Baltic (windows-1257)")}};
}
