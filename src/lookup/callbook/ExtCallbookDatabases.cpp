/*
 * Reads the list of databases afresh at each look-up and sends each existing file to a reader by
 * its name: .dbf files to dbf_, the others to uls_. The answers are gathered in list order and not
 * merged here.
 */
#include "lookup/callbook/ExtCallbookDatabases.h"

#include "core/ExtCallbookFile.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

ExtCallbookDatabases::ExtCallbookDatabases(std::function<QString()> vazPath,
                                           std::function<QString()> indexFolder)
    : vazPath_(std::move(vazPath)), uls_(std::move(indexFolder)) {}

bool ExtCallbookDatabases::IsDbf(const QString& path) {
    return path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive);
}

QString ExtCallbookDatabases::NotSearchedReason(const QString& path) {
    if (!QFileInfo(path).isFile() || IsDbf(path) || UlsCallbookReader::IsEnFile(path))
        return {};
    return QStringLiteral("not a ULS EN.dat file: not searched");
}

QStringList ExtCallbookDatabases::SearchAll(const QString& call) {
    const QString vaz = vazPath_();
    // Having no list file is a normal state and gives no answers; a list that exists but fails to
    // read is an error.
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
        if (!QFileInfo(path).isFile())
            continue;
        // A database without the call adds nothing, so positions in the result do not match
        // positions in the list.
        const std::optional<QString> answer = IsDbf(path) ? dbf_.Answer(path, call) : uls_.Answer(path, call);
        if (answer)
            answers << *answer;
    }
    return answers;
}
