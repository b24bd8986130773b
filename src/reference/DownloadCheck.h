#pragma once

#include "platform/TDownloadUrl.h"

#include <QString>

// What a downloaded file must be before it may replace the local copy, so an
// error page a server answers with status 200 never takes the place of a
// good list. The check follows the local file's name: the country file
// parses with entities, each reference table reads as a table with its key
// column and rows, a user list is a list of calls, a zip opens with files in
// it, other XML is well formed, and any other file (but a web page) is no
// web page.
namespace DownloadCheck {

// Why the file at `path` may not become the local file `fileName`; empty
// when it may.
QString Check(const QString& fileName, const QString& path);

// The check of a download whose local file is `fileName`.
TDownloadUrl::Check ForFile(const QString& fileName);

// The check of an archive download: it opens and holds files.
TDownloadUrl::Check ForArchive();

} // namespace DownloadCheck
