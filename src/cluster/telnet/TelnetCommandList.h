#pragma once

#include <QString>
#include <QStringList>

// The cluster commands offered in the command panel and the command window:
// TelnetCommand.txt, one command a line, else the built-in list. Shown sorted.
namespace TelnetCommandList {

QStringList BuiltIn();
// The file's lines, sorted; the built-in list when the file is missing.
QStringList Load(const QString& path);
bool Save(const QString& path, const QStringList& commands);

} // namespace TelnetCommandList
