#pragma once

#include <QString>
#include <QStringList>

// The reports offered in the report drop-downs for a mode's report pattern
// ("59", "599", "595"). The files rst59.dat, rst599.dat and rst595.dat in the
// data folder, one report per line, replace the built-in lists when present.
namespace ReportLists {

// Offered before any mode is chosen.
QStringList Initial();

// Built-in list of a pattern: two characters "59".."53", three ending in "9"
// "599".."539", three ending in "5" "595".."535"; empty for anything else.
QStringList BuiltIn(const QString& pattern);

// "rst59.dat", "rst599.dat", "rst595.dat", or empty when no file serves the pattern.
QString FileName(const QString& pattern);

// The list for a pattern: the file's lines when its file exists, else the
// built-in list. A file that exists but cannot be read gives the built-in
// list and a message in error.
QStringList For(const QString& pattern, QString* error = nullptr);

} // namespace ReportLists
