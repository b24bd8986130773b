#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Zip archives of reference lists. Extraction takes only members that stay
// inside the destination: an absolute name, a ".." component or a link makes
// the whole archive refused, before anything is written. Members go to a
// staging folder inside the destination first and replace the files there
// only once every member has been read completely; a file of the same name in
// another case ("Cty.dat", "cty.dat") is the one replaced.
namespace ZipArchive {

constexpr qint64 MaxExtractedBytes = 1024LL * 1024 * 1024;

// Reads one staged member (its name in the archive, where its bytes are);
// the reason it may not be placed, or an empty text when it may.
using MemberCheck = std::function<QString(const QString& name, const QString& stagedPath)>;

// Extracts the members named in `members` (compared ignoring case; every
// member when empty) into `destination`, created when missing. `written`
// receives the full paths of the files placed, in archive order. When
// `check` refuses any staged member, nothing is placed.
bool Extract(const QString& zipPath, const QString& destination, const QStringList& members,
             QStringList* written = nullptr, QString* error = nullptr, const MemberCheck& check = {});

// The names of the files in the archive; false, with the reason, when it
// cannot be read as an archive.
bool List(const QString& zipPath, QStringList* names, QString* error = nullptr);

struct Entry {
    QString Name;       // name inside the archive
    QString SourcePath; // file whose bytes it holds
};

// Writes a new archive of the entries in their order; an old archive is
// replaced only when the new one is complete.
bool Create(const QString& zipPath, const QList<Entry>& entries, QString* error = nullptr);

} // namespace ZipArchive
