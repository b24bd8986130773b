#include "awards/AwardOutputFiles.h"

#include <QDir>
#include <QFileInfo>

QString AwardOutputFiles::UniquePath(const QString& folder, const QString& prefix, const QDateTime& now,
                                     const QString& extension) {
    const QString stem = folder + prefix + now.toString(QStringLiteral("yyMMddHHmm"));
    QString path = stem + extension;
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = stem + QStringLiteral("_%1").arg(copy) + extension;
    return path;
}

QString AwardOutputFiles::NoProgramOpens(const QString& path) {
    return QStringLiteral("The file was written to %1, but no program is set up to open it.")
        .arg(QDir::toNativeSeparators(path));
}
