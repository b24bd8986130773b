#pragma once

#include <QString>

class AdoXmlTable;

// Reads a reference table file of the data folder through a binary copy kept
// in the data folder's "cache" folder; files elsewhere are read directly. The copy names the file's path and
// a hash of its bytes and is made again whenever the file's bytes differ, so an edited or downloaded table is
// always read afresh; a copy that does not read whole is ignored and replaced. A cache that cannot be written
// only costs speed.
namespace AdoXmlTableCache {

// The table of the file at path, like AdoXmlTable::Read.
bool Read(const QString& path, AdoXmlTable& table, QString* error = nullptr);

// Where the copy of the file at path is kept.
QString CachePath(const QString& path);

} // namespace AdoXmlTableCache
