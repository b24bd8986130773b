#pragma once

#include "platform/TableFile.h"

#include <memory>

namespace TableFiles {

// A dBase or a Paradox table, whichever the file holds; nothing (and the
// reason in error) when it holds neither or cannot be read.
std::unique_ptr<TableFile> OpenEither(const QString& path, const QByteArray& codePage, QString& error);

} // namespace TableFiles
