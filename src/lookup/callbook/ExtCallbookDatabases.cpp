#include "lookup/callbook/ExtCallbookDatabases.h"

#include "core/ExtCallbookFile.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

ExtCallbookDatabases::ExtCallbookDatabases(std::function<QString()> vazPath) : vazPath_(std::move(vazPath)) {}

bool ExtCallbookDatabases::CanSearch(const QString& path) {
    return path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive);
}

QStringList ExtCallbookDatabases::SearchAll(const QString& call) {
    const QString vaz = vazPath_();
    if (!QFileInfo::exists(vaz))
        return {};
    QList<TExtCallbookRecord> records;
    QString error;
    if (!ExtCallbookFile::Read(vaz, records, &error))
        throw std::runtime_error(
            (QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(vaz), error))
                .toStdString());
    QStringList answers;
    for (const TExtCallbookRecord& record : records) {
        const QString path = QDir::fromNativeSeparators(record.Path);
        if (!CanSearch(path) || !QFileInfo(path).isFile())
            continue;
        if (std::optional<QString> answer = dbf_.Answer(path, call))
            answers << *answer;
    }
    return answers;
}
