#pragma once

#include <QString>

#include <functional>

// A table file the program ships (share/vornik) and the data folder holds a
// copy of, which the user may edit or update. When the data folder's file is
// missing or cannot be read, the shipped copy stands in for it, so a damaged
// file never leaves the look-ups empty; the user's file is left as it is.
namespace ShippedTable {

// Reads the file at a path; false with a reason when it is unusable.
using Loader = std::function<bool(const QString& path, QString* error)>;

// The shipped copy of a data-folder file name ("db\\CountryDataEx.xml").
QString ShippedPath(const QString& name);

// Loads the data folder's file, else the shipped copy. True when the user's
// file loaded, or was missing and the shipped copy (if any) loaded. False when
// the user's file could not be read (error says why and that the shipped copy
// is used instead) or when nothing loaded at all.
bool Load(const QString& name, const Loader& load, QString* error);

} // namespace ShippedTable
