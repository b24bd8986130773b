#include "platform/TableFile.h"

#include "platform/DbfTable.h"
#include "platform/ParadoxTable.h"

#include <QFileInfo>

std::unique_ptr<TableFile> TableFile::OpenEither(const QString& path, const QByteArray& codePage, QString& error) {
    const bool paradox = ParadoxTable::HoldsParadoxTable(path);
    std::unique_ptr<TableFile> table;
    if (paradox)
        table = std::make_unique<ParadoxTable>();
    else
        table = std::make_unique<DbfTable>();
    if (table->Open(path, codePage)) {
        error.clear();
        return table;
    }
    error = table->ErrorString();
    if (!paradox && QFileInfo(path).isFile())
        error = QStringLiteral("The file %1 is neither a dBase nor a Paradox table.").arg(path);
    return nullptr;
}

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
