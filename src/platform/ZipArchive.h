#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Zip archives of reference lists. Extraction takes only members that stay
// inside the destination: an absolute name, a ".." component or a link makes
// the whole archive refused, before anything is written. Members go to a
// staging folder inside the destination first and replace the files there
// only once every member has been read completely; a file of the same name in
// another case ("Cty.dat", "cty.dat") is the one replaced.
namespace ZipArchive {

constexpr qint64 MaxExtractedBytes = 1024LL * 1024 * 1024;

// Extracts the members named in `members` (compared ignoring case; every
// member when empty) into `destination`, created when missing. `written`
// receives the full paths of the files placed, in archive order.
bool Extract(const QString& zipPath, const QString& destination, const QStringList& members,
             QStringList* written = nullptr, QString* error = nullptr);

struct Entry {
    QString Name;       // name inside the archive
    QString SourcePath; // file whose bytes it holds
};

// Writes a new archive of the entries in their order; an old archive is
// replaced only when the new one is complete.
bool Create(const QString& zipPath, const QList<Entry>& entries, QString* error = nullptr);

} // namespace ZipArchive
