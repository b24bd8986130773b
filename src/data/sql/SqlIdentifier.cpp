/*
 * Quotes names for SQL text and tests for plain ASCII names.
 */
#include "data/sql/SqlIdentifier.h"

namespace SqlIdentifier {

QString Quote(const QString& name) {
    // a"b becomes "a""b", which SQLite reads back as a"b.
    QString escaped = name;
    escaped.replace('"', QStringLiteral("\"\""));
    return '"' + escaped + '"';
}

bool IsPlain(const QString& name) {
    // The empty test comes first, as at(0) needs a character.
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace SqlIdentifier
