#pragma once

#include <QStringList>

// The prefixes whose countries keep no daylight-saving time, kept one per line
// in DayLightList.dat.
namespace NoDstList {

QStringList DefaultPrefixes();

// Reads the file; when it is missing, writes the defaults to it and returns them.
QStringList Load(const QString& path);

} // namespace NoDstList
