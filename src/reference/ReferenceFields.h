#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AdoXmlTable;

// Small conversions shared by the reference-table loaders and finders.
namespace ReferenceFields {

// "KH8[S]" is searched as "KH8/S": "[" becomes "/", "]" is dropped.
QString CleanArrlPrefix(const QString& prefix);

// Anchors every alternative of a prefix list at the start: "DL|DA" gives "^DL|^DA".
QString PrefixListToRegex(const QString& prefixList);

// Zones of one digit are padded to two ("3" gives "03").
QString PadZone(const QString& zone);

// Reads "50.4500N" or "30.52W" (south and west negative). Returns false, with
// value 0, for an empty text or one whose number does not read.
bool ParseCoordinate(const QString& text, double& value);

// An entry is valid on a date when it has started and not yet ended; a null
// start or end is open. Dates only: an end date of today is valid all day.
inline bool ValidOn(const QDate& start, const QDate& end, const QDate& date) {
    return (start.isNull() || start <= date) && (end.isNull() || end >= date);
}

// Indexes of the named columns; fails with "Field 'X' not found" for the first
// missing one, as a dataset does.
bool FindColumns(const AdoXmlTable& table, const QStringList& names, std::vector<int>& indexes, QString* error);

// Reads a table file and hands its rows to load. A missing file loads
// nothing and is no error; an unreadable one returns false with error.
bool LoadTableFile(const QString& path, QString* error, const std::function<bool(AdoXmlTable)>& load);

} // namespace ReferenceFields
