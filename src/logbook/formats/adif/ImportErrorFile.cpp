#include "logbook/formats/adif/ImportErrorFile.h"

#include "core/FileHelpers.h"
#include "core/adif/AdifVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString ImportErrorFile::FreeName(const QString& folder, const QDate& today, const QString& stemText) {
    const QString stem = stemText + today.toString(QStringLiteral("dd_MM_yyyy"));
    const QDir dir(folder);
    QString name = stem + QStringLiteral(".adi");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = stem + QStringLiteral("_%1.adi").arg(n);
    return dir.filePath(name);
}

QString ImportErrorFile::Write(const QString& folder, const QDate& today, const QStringList& lines,
                               QString* error, const Naming& naming, const QStringList& notes) {
    const QString path = FreeName(folder, today, naming.Stem);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QStringList text{QStringLiteral("VORNIK log v.") + ProgramVersionText(), naming.Title};
    text += notes;
    text << AdifVersionField() << QStringLiteral("<EOH>");
    text += lines;
    file.write((text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return path;
}
