/*
 * Saves a list of text lines as an ADIF-style file, named after the day and numbered when that
 * name is taken. The overload for a ready list wraps it in a line source and hands it to the
 * streaming overload, which picks the path, buffers the text and commits it through QSaveFile. A
 * path is returned only after the commit succeeded; otherwise the result is empty.
 */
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
    // The plain name counts as the first, so numbering starts at 2: with the plain name and "_2"
    // present, the loop stops at "_3".
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = stem + QStringLiteral("_%1.adi").arg(n);
    return dir.filePath(name);
}

QString ImportErrorFile::Write(const QString& folder, const QDate& today, const QStringList& lines,
                               QString* error, const Naming& naming, const QStringList& notes) {
    return Write(
        folder, today,
        [&lines](const std::function<void(const QString&)>& line) {
            for (const QString& text : lines)
                line(text);
            return true;
        },
        error, naming, notes);
}

QString ImportErrorFile::Write(const QString& folder, const QDate& today, const LineSource& lines, QString* error,
                               const Naming& naming, const QStringList& notes) {
    const QString path = FreeName(folder, today, naming.Stem);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QByteArray out;
    bool written = true;
    const auto put = [&](const QString& line) {
        out += line.toUtf8();
        out += "\r\n";
        if (out.size() >= (1 << 16)) {
            // Once a write falls short, `written` stays false and the && skips the later ones, so
            // a gap is never followed by more text.
            written = written && file.write(out) == out.size();
            out.clear();
        }
    };
    QStringList header{QStringLiteral("VORNIK log v.") + ProgramVersionText(), naming.Title};
    header += notes;
    header << AdifVersionField() << QStringLiteral("<EOH>");
    for (const QString& line : header)
        put(line);
    const bool read = lines(put);
    written = written && file.write(out) == out.size();
    // Leaving without a commit makes QSaveFile discard what was written.
    if (!read || !written || !file.commit()) {
        if (error)
            *error = read ? file.errorString() : QStringLiteral("the list of errors could not be read back");
        return {};
    }
    return path;
}
