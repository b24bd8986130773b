/*
 * Builds the multi-line text shown for a log file that holds nothing: one line naming the file, a
 * heading, one line for each distinct ADIF folder and one for the log file's own folder, then a
 * hint on recovery. The folders are only listed; no log or copy is opened, moved or imported here.
 */
#include "app/EmptyLogFileNotice.h"

#include "data/schema/DatabaseCompactor.h"
#include "logbook/formats/adif/LogAdifExport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A handful of the newest names is enough to point the way.
constexpr int kMostNamed = 5;

QString CopiesIn(const QString& folder, const QString& pattern, const QString& kind) {
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files, QDir::Time);
    // QDir::Time sorts newest first, so the cut keeps the latest names; with seven matches, five
    // are named and "and 2 more" follows.
    QString names =
        found.isEmpty() ? QStringLiteral("none found") : found.mid(0, kMostNamed).join(QStringLiteral(", "));
    if (found.size() > kMostNamed)
        names += QStringLiteral(" and %1 more").arg(found.size() - kMostNamed);
    return QStringLiteral("%1 (\"%2\") in \"%3\": %4.")
        .arg(kind, pattern, QDir::toNativeSeparators(QDir::cleanPath(folder)), names);
}

} // namespace

QString EmptyLogFileNotice(const QString& logFile, const QStringList& adifFolders) {
    QStringList lines;
    lines << QStringLiteral("The log file \"%1\" is empty: the logs it held are not in it any more.")
                 .arg(QDir::toNativeSeparators(logFile));
    lines << QStringLiteral("Copies of the logs:");
    QStringList seen;
    for (const QString& folder : adifFolders) {
        const QString clean = QDir::cleanPath(folder);
        // An empty path would make QDir list the current directory, and comparing cleaned paths
        // makes "logs/" and "logs" count as one folder.
        if (folder.isEmpty() || seen.contains(clean))
            continue;
        seen << clean;
        lines << CopiesIn(folder, LogAdifExport::AutoFilePattern(),
                          QStringLiteral("ADIF files saved at exit"));
    }
    lines << CopiesIn(QFileInfo(logFile).absolutePath(), DatabaseCompactor::DamagedFilePattern(logFile),
                      QStringLiteral("Damaged files kept by Compact and Repair"));
    lines << QStringLiteral(
                 "An ADIF copy can be imported into a new log (Import from Adif); a kept file can be "
                 "put in place of \"%1\" while the program is not running.")
                 .arg(QFileInfo(logFile).fileName());
    return lines.join(QLatin1Char('\n'));
}
