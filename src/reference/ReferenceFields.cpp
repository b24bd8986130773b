/*
 * Turns the text cells of the reference tables into the values that look-ups use, and finds and
 * opens the tables themselves. A loader goes through LoadTableFile first, then resolves its
 * columns with FindColumns before it reads any row.
 */
#include "reference/ReferenceFields.h"

#include "reference/AdoXmlTable.h"
#include "reference/AdoXmlTableCache.h"

#include <QFileInfo>

namespace ReferenceFields {

QString CleanArrlPrefix(const QString& prefix) {
    QString result = prefix;
    result.replace('[', '/');
    result.remove(']');
    return result;
}

QString PrefixListToRegex(const QString& prefixList) {
    QString result = prefixList;
    result.replace('|', QStringLiteral("|^"));
    return '^' + result;
}

QString PadZone(const QString& zone) {
    return zone.size() < 2 ? zone.rightJustified(2, '0') : zone;
}

bool ParseCoordinate(const QString& text, double& value) {
    value = 0.0;
    const QString t = text.trimmed();
    // A number and its hemisphere letter need at least two characters. For "30.52W" the number is
    // read from "30.52" and the W makes it -30.52.
    if (t.size() < 2)
        return false;
    bool ok = false;
    const double number = t.left(t.size() - 1).toDouble(&ok);
    if (!ok)
        return false;
    const QChar hemisphere = t.back().toUpper();
    value = (hemisphere == 'S' || hemisphere == 'W') ? -number : number;
    return true;
}

// The indexes follow the order of names, which PrefixIndexedList::Column relies on to find a
// column by its place in the list.
bool FindColumns(const AdoXmlTable& table, const QStringList& names, std::vector<int>& indexes,
                 QString* error) {
    indexes.clear();
    for (const QString& name : names) {
        const int i = table.ColumnIndex(name);
        if (i < 0) {
            if (error)
                *error = QStringLiteral("Field '%1' not found").arg(name);
            return false;
        }
        indexes.push_back(i);
    }
    return true;
}

bool LoadTableFile(const QString& path, QString* error, const std::function<bool(AdoXmlTable)>& load) {
    // load is not called here, so the caller must have emptied its list beforehand, as
    // PrefixIndexedList::Load does.
    if (!QFileInfo::exists(path))
        return true;
    AdoXmlTable table;
    if (!AdoXmlTableCache::Read(path, table, error))
        return false;
    return load(std::move(table));
}

} // namespace ReferenceFields
