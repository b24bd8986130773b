/*
 * Finds, reads and creates the text file that holds the log-set names. Each call works out the
 * path anew and keeps nothing in memory, so Read sees the file as last saved.
 */
#include "logbook/LogSetFile.h"

#include "platform/DataFolder.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace LogSetFile {

QString Path() {
    return DataFolder::Resolve(QStringLiteral("asets.dat"));
}

std::optional<QStringList> Read(QString* error) {
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    const QString text = TextCodec::Decode(file.readAll()).text;
    QStringList sets;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming also removes the "\r" of Windows line ends. Repeated names are kept.
        const QString name = line.trimmed();
        if (!name.isEmpty())
            sets << name;
    }
    return sets;
}

bool EnsureExists(QString* error) {
    const QString path = Path();
    if (QFileInfo::exists(path))
        return true;
    // Opening for writing would empty an existing file, which is why the test above must come
    // first.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString());
    return false;
}

} // namespace LogSetFile
